/*
 * Hooks one static handler onto the objects of a form's page that carry the Shielded role; the
 * handler vetoes a request through the event's error code.
 */
#include "planner/kit/button_shield.h"

#include "host/form/form.h"
#include "planner/kit/roles.h"

namespace almanor::kit {

using namespace almanor::form;

bool ButtonShield::refuses(Action action) {
  switch (action) {
    case Action::DataUnlockRecord:
    case Action::DataArriveRecord:
    case Action::DataInsertRecord:
    case Action::DataDeleteRecord:
      return true;
    default:
      return false;
  }
}

void ButtonShield::action(Event& event) {
  // Requests outside the four keep whatever error code they came with.
  if (refuses(event.action())) event.setErrorCode(ErrorCode::CanNotDepart);
}

void ButtonShield::protect(Form& form) {
  // Walks the page once: an object that gains the role later gets no handler.
  for (FormObject* object : form.page().subtree())
    if (object->hasRole(Shielded))
      form.on(object->path(), EventType::Action, &ButtonShield::action);
}

}  // namespace almanor::kit
