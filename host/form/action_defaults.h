#pragma once
// What the engine does for an action or menu command that no handler
// refused: the defaults that Engine::raiseAction and raiseMenu attach.

#include <functional>

#include "host/form/ids.h"

namespace almanor::form {

class Engine;
class Form;
class FormObject;

class ActionDefaults {
 public:
  static std::function<bool()> action(Form& form, Action action, FormObject* target);
  static std::function<bool()> menu(Form& form, int id);

 private:
  static bool run(Form& form, Action action, FormObject* target);
  static bool runMenu(Form& form, int id);
  static bool nextField(Form& form, FormObject* from, bool forward);
  static bool page(Form& form, FormObject* target, bool forward);
};

}  // namespace almanor::form
