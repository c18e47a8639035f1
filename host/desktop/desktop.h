#pragma once
// The desktop: every form of the engine as a real Qt 6 window.

#include <string_view>

#include "host/core/clock.h"
#include "host/form/form_modules.h"
#include "host/form/program_commands.h"
#include "host/table/table_space.h"

namespace almanor::desktop {

// Starts the window system, opens `formFile` (maximised, as the user starts
// it) and runs until the last form has closed, bringing its first window to
// the front when the planner is started again on the same data folder
// (hand_over.h). Returns the exit code; with no display it says so, naming
// --script and xvfb-run, and returns 2. A `notice` of the start (a table
// made anew) stands in the status line once the form is open. The forms may
// run the program's `commands`.
int run(int& argc, char** argv, table::TableSpace& tables, const Clock& clock,
        form::FormModules& modules, std::string_view formFile, std::string_view notice = {},
        form::ProgramCommands commands = {});

}  // namespace almanor::desktop
