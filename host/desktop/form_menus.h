#pragma once
// The menus of a form's window: File, Edit, Record and Window. Each entry
// gives the engine a menu command or the action of its key, as the user
// would by pressing that key.

namespace almanor::desktop {

class DesktopSession;
class FormWindow;

void addFormMenus(FormWindow& window, DesktopSession& session);

}  // namespace almanor::desktop
