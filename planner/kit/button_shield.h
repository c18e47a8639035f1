#pragma once
// While a button is the active object, no record may be released, changed to
// another, inserted or deleted: a button's action handler refuses those four
// requests and lets every other one pass.

#include "host/form/event.h"

namespace almanor::form {
class Form;
}  // namespace almanor::form

namespace almanor::kit {

class ButtonShield {
 public:
  static bool refuses(form::Action action);
  // A button's action handler.
  static void action(form::Event& event);
  // Registers that handler on each object of the form marked Shielded.
  static void protect(form::Form& form);
};

}  // namespace almanor::kit
