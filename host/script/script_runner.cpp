/*
 * Reads the whole script into memory, plays it through a ScriptRun and returns 2 if the file
 * cannot be opened, otherwise the 0 or 1 of the run's summary.
 */
#include "host/script/script_runner.h"

#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/script/script_run.h"

namespace almanor::script {

int runScript(const std::filesystem::path& scriptFile, table::TableSpace& tables,
              const Clock& clock, form::FormModules& modules, std::ostream& out,
              ReportPrinter printer, form::ProgramCommands commands) {
  std::ifstream in(scriptFile);
  if (!in) {
    out << "Cannot read the script " << scriptFile.string() << "\n";
    return 2;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // Drops the carriage return of a file with CRLF line ends. Empty lines are kept, so that
    // positions in the list match line numbers in the file.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }

  ScriptRun run(scriptFile.filename().string(), tables, clock, modules, out, std::move(commands));
  run.setReportPrinter(std::move(printer));
  // After an unanswered box finish is skipped, so leftover windows and answers are not reported as
  // further failures.
  if (run.runLines(lines)) {
    run.finish();
  } else {
    out << "The run stops here; the windows still open are closed without asking.\n";
  }
  return run.summary();
}

}  // namespace almanor::script
