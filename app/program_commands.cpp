#include "app/program_commands.h"

#include <QApplication>

#include "app/sync_desktop.h"

namespace almanor::app {

form::ProgramCommands programCommands(table::TableSpace& tables, const Clock& clock) {
  form::ProgramCommands commands;
  // The sync asks for the server and the password in windows of its own.
  commands.add("Sync", [&tables, &clock]() -> Result<std::string> {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
      return fail("Sync asks in windows of its own: without them, run almanor sync");
    return syncFromDesktop(tables, clock.today());
  });
  return commands;
}

}  // namespace almanor::app
