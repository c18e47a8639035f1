#pragma once
// For the documentation: with ALMANOR_SCREENSHOT_DIR set, the desktop saves
// a picture of every open form's window there once start-up has settled
// (a hidden one as it would look when shown), named after the form
// ("ALM_Calendar.png"; a form open more than once adds "-2" ...), and then
// ends. A message box that comes up meanwhile
// is saved too ("box-1.png" ...) and closed with its escape button, so that
// nothing waits for a user.

#include <QWidget>
#include <filesystem>
#include <optional>
#include <string>

namespace almanor::desktop {

class DesktopSession;

// The folder asked for, if any.
std::optional<std::filesystem::path> screenshotFolder();

class ScreenshotTaker {
 public:
  explicit ScreenshotTaker(std::filesystem::path folder);
  // Starts closing message boxes; call before the first form opens.
  void watchBoxes();
  // Saves the windows after `delayMs` and quits the application.
  void takeLater(DesktopSession& session, int delayMs);

 private:
  void save(QWidget& widget, const std::string& name) const;

  std::filesystem::path folder_;
  int boxes_ = 0;
};

}  // namespace almanor::desktop
