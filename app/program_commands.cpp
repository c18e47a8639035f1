#include "app/program_commands.h"

namespace almanor::app {

form::ProgramCommands programCommands(table::TableSpace& /*tables*/, const Clock& /*clock*/) {
  form::ProgramCommands commands;
  return commands;
}

}  // namespace almanor::app
