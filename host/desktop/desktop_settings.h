#pragma once
// What the desktop keeps for the user between runs of the program: the
// forms' zoom and the choices forms keep, in the user's settings file.

#include <QSettings>
#include <optional>
#include <string>
#include <string_view>

namespace almanor::desktop {

QSettings desktopSettings();

// A form's kept choice ("Rep_Form/SheetPaper"), stored under "forms/".
std::optional<std::string> keptChoice(std::string_view key);
void keepChoice(std::string_view key, std::string_view value);

}  // namespace almanor::desktop
