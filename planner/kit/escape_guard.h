#pragma once
// Keeps the user inside a form: the window commands that would leave it
// (folder, next and previous window, the Window menu's window entries) are
// refused with a notice; restore, minimise and the window arrangements are
// refused without a word; the window's Close command is refused and handed
// to the form's own way out.

#include <functional>
#include <string_view>

#include "host/form/event.h"

namespace almanor::form {
class Form;
}  // namespace almanor::form

namespace almanor::kit {

class EscapeGuard {
 public:
  static constexpr std::string_view kCaption = "Illegal Attempt to Escape";
  static constexpr std::string_view kText = "Use the Close/Return button!";

  // `leaveForm` runs after the Close command was refused (the Close/Return
  // button sends that command).
  EscapeGuard(form::Form& form, std::function<void()> leaveForm);

  // The form's menuAction handler (onForm(EventType::MenuAction, ...)). It
  // acts once per command, whichever object has the focus.
  void menuAction(form::Event& event);

  enum class Handling { Pass, Refuse, Notice, Leave };
  static Handling handling(int menuId);

 private:
  form::Form& form_;
  std::function<void()> leaveForm_;
};

}  // namespace almanor::kit
