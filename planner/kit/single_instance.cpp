/*
 * Finds copies by window title alone, so different forms sharing a title count too.
 */
#include "planner/kit/single_instance.h"

#include "host/form/engine.h"

namespace almanor::kit {

using namespace almanor::form;

bool isAlreadyOpen(const Form& form) {
  return form.engine().countOf(form.title()) > 1;
}

}  // namespace almanor::kit
