#include "planner/kit/escape_guard.h"

#include "host/form/form.h"

namespace almanor::kit {

using namespace almanor::form;

EscapeGuard::EscapeGuard(Form& form, std::function<void()> leaveForm)
    : form_(form), leaveForm_(std::move(leaveForm)) {}

EscapeGuard::Handling EscapeGuard::handling(int menuId) {
  if (isWindowEntry(menuId)) return Handling::Notice;
  switch (menuId) {
    case MenuFolderOpen:
    case MenuControlNextWindow:
    case MenuControlPrevWindow:
      return Handling::Notice;
    case MenuControlClose:
      return Handling::Leave;
    case MenuControlRestore:
    case MenuControlMinimize:
    case MenuWindowArrangeIcons:
    case MenuWindowCascade:
    case MenuWindowTile:
      return Handling::Refuse;
    default:
      return Handling::Pass;
  }
}

void EscapeGuard::menuAction(Event& event) {
  // A command meant for an object reaches the form twice: first as the
  // prefilter, then once more if no object kept it. It is handled once.
  if (!event.isPreFilter() && !event.isFormEvent()) return;
  const Handling handled = handling(event.id());
  if (handled == Handling::Pass) return;
  event.setErrorCode(ErrorCode::CanNotDepart);
  if (handled == Handling::Notice) form_.msgInfo(kCaption, kText);
  if (handled == Handling::Leave && leaveForm_) leaveForm_();
}

}  // namespace almanor::kit
