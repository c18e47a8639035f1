#pragma once
// While a button is the active object, no record may be released, changed to
// another, inserted or deleted: a button's action handler refuses those four
// requests and lets every other one pass.

#include <span>
#include <string_view>

#include "host/form/event.h"

namespace almanor::form {

class Form;

class ButtonShield {
 public:
  static bool refuses(Action action);
  // A button's action handler.
  static void action(Event& event);
  // Registers that handler on each of the form's buttons (paths).
  static void protect(Form& form, std::span<const std::string_view> buttons);
};

}  // namespace almanor::form
