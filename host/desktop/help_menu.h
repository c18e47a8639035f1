#pragma once
// The Help menu of a form's window: "Key map", the keys of the one key map
// as a readable list, and "About Almanor": the version, the data folder and
// the licence line. Both come up as windows of their own, in front.

#include <QMainWindow>
#include <QString>
#include <filesystem>
#include <utility>
#include <vector>

namespace almanor::desktop {

void addHelpMenu(QMainWindow& window, const std::filesystem::path& dataFolder);

// The key map's rows: a key and what it does.
std::vector<std::pair<QString, QString>> keyMapRows();

}  // namespace almanor::desktop
