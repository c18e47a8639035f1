#pragma once
// The headless driver: replays a user's gestures from a script against the
// real engine and form modules, and checks what the user would see.

#include <filesystem>
#include <iosfwd>

#include "host/core/clock.h"
#include "host/form/form_modules.h"
#include "host/form/program_commands.h"
#include "host/script/script_user_interface.h"
#include "host/table/table_space.h"

namespace almanor::script {

// Runs the script; prints each failed check with its line number and, last,
// "N passed, M failed". Returns 0 when every check passed and every line ran.
// The reports the forms print go to `printer` when given, as well as to the
// record the checks read. The forms may run the program's `commands`.
int runScript(const std::filesystem::path& scriptFile, table::TableSpace& tables,
              const Clock& clock, form::FormModules& modules, std::ostream& out,
              ReportPrinter printer = {}, form::ProgramCommands commands = {});

}  // namespace almanor::script
