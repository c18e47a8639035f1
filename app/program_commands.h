#pragma once
// The commands the program offers its forms beyond the engine's own, for the
// desktop and for script runs alike: the planner's File menu offers "Sync"
// when it is here.

#include "host/core/clock.h"
#include "host/form/program_commands.h"
#include "host/table/table_space.h"

namespace almanor::app {

// The commands on the data folder `tables`, which outlives every run given them.
form::ProgramCommands programCommands(table::TableSpace& tables, const Clock& clock);

}  // namespace almanor::app
