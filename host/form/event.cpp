/*
 * Runs an event's default at most once and reports a refusal as false.
 */
#include "host/form/event.h"

namespace almanor::form {

bool Event::doDefault() {
  if (defaultDone_) return defaultResult_;
  if (refused()) return false;
  // Marked before the run, so a nested doDefault returns instead of running it again.
  defaultDone_ = true;
  defaultResult_ = default_ ? default_() : true;
  return defaultResult_;
}

bool Event::finish() {
  if (refused()) return false;
  if (defaultDone_) return defaultResult_;
  if (defaultDisabled_) return true;
  return doDefault();
}

}  // namespace almanor::form
