#pragma once
// Whether the window system can start here. Qt aborts the program when it
// cannot reach a display, so the desktop asks first and explains.

#include <optional>
#include <string>

namespace almanor::desktop {

// Nothing when a display (or an explicit Qt platform) is at hand; else the
// message to show, naming --script and xvfb-run.
std::optional<std::string> missingDisplay();

}  // namespace almanor::desktop
