/*
 * Gives a form's objects hover hints: entering an object's path shows its text as the form's
 * message, leaving replaces it with an empty one.
 */
#include "host/form/hints.h"

#include "host/form/form.h"

namespace almanor::form {

void registerHints(Form& form, std::span<const Hint> hints) {
  for (const Hint& hint : hints) {
    form.on(hint.path, EventType::MouseEnter,
            [&form, text = hint.text](Event&) { form.message(text); });
    form.on(hint.path, EventType::MouseExit, [&form](Event&) { form.message(""); });
  }
}

}  // namespace almanor::form
