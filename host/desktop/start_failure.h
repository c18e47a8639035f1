#pragma once
// A planner that cannot start says why where its user looks: besides
// standard error (the program's part), in an "Error" box, so that one
// started from a menu does not silently fail to appear.

#include <string_view>

namespace almanor::desktop {

// Shows `message` in an "Error" box and returns once it is closed. Without
// a display there is nothing to show it on, and it returns at once. It
// starts the window system when it is not running yet.
void showStartFailure(int& argc, char** argv, std::string_view message);

}  // namespace almanor::desktop
