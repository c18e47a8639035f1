#pragma once
// For the documentation: with ALMANOR_SCREENSHOT_DIR set, the desktop saves
// a picture of every shown window there once start-up has settled, named
// after the form ("ALM_Calendar.png"), and then ends.

#include <filesystem>
#include <optional>

namespace almanor::desktop {

class DesktopSession;

// The folder asked for, if any.
std::optional<std::filesystem::path> screenshotFolder();
// Saves the pictures after `delayMs` and quits the application.
void takeScreenshotsLater(DesktopSession& session, std::filesystem::path folder, int delayMs);

}  // namespace almanor::desktop
