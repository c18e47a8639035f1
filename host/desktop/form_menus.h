#pragma once
// The menus of a form's window: File, Edit, Record, Window and Help. Each
// entry of the first four gives the engine a menu command or the action of
// its key, as the user would by pressing that key; Help is the desktop's own
// (help_menu.h).

namespace almanor::desktop {

class DesktopSession;
class FormWindow;

void addFormMenus(FormWindow& window, DesktopSession& session);

}  // namespace almanor::desktop
