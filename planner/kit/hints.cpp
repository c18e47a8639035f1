/*
 * Walks the form's page once and gives objects with a hint mouse handlers that write to the form's
 * message line.
 */
#include "planner/kit/hints.h"

#include <string>

#include "host/form/form.h"
#include "planner/kit/roles.h"

namespace almanor::kit {

using namespace almanor::form;

void registerHints(Form& form) {
  for (FormObject* object : form.page().subtree()) {
    if (object->hint().empty()) continue;
    const std::string path = object->path();
    // The text is read at each entry, so a hint changed later shows its new wording.
    form.on(path, EventType::MouseEnter, [&form, object](Event&) { form.message(object->hint()); });
    if (!object->hasRole(HintKept))
      form.on(path, EventType::MouseExit, [&form](Event&) { form.message(""); });
  }
}

}  // namespace almanor::kit
