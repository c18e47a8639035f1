/*
 * Keeps the program's callbacks in a map by name and runs them on request, passing each callback's
 * result straight back to the form.
 */
#include "host/form/program_commands.h"

#include <utility>

namespace almanor::form {

void ProgramCommands::add(std::string name, Command command) {
  // Adding a name again replaces its earlier command.
  commands_.insert_or_assign(std::move(name), std::move(command));
}

bool ProgramCommands::offers(std::string_view name) const {
  return commands_.contains(name);
}

Result<std::string> ProgramCommands::run(std::string_view name) const {
  const auto found = commands_.find(name);
  if (found == commands_.end()) return fail("The program offers no command " + std::string(name));
  return found->second();
}

}  // namespace almanor::form
