/*
 * True once the form's engine counts at least two under the form's title.
 */
#include "host/form/single_instance.h"

#include "host/form/engine.h"

namespace almanor::form {

bool isAlreadyOpen(const Form& form) { return form.engine().countOf(form.title()) > 1; }

}  // namespace almanor::form
