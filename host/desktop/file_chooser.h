#pragma once
// The file choosers of the desktop: Qt's file dialogs (the platform's own
// where it has them), over the window that asks.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace almanor::desktop {

// The files chosen to read; none when the dialog was cancelled.
std::vector<std::filesystem::path> chooseFilesToOpen(QWidget* parent, std::string_view caption,
                                                     const std::vector<std::string>& filters);
// The file chosen to write, offered first as `suggested` in the user's
// documents folder; nothing when the dialog was cancelled.
std::optional<std::filesystem::path> chooseFileToSave(QWidget* parent, std::string_view caption,
                                                      std::string_view suggested,
                                                      const std::vector<std::string>& filters);

}  // namespace almanor::desktop
