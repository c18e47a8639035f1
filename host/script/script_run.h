#pragma once
// One run of a script: the engine with the script's window system, the lines
// run one by one, the failures reported as they happen, the forms closed at
// the end as the user would close them, and the count of checks.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "host/form/engine.h"
#include "host/script/check_commands.h"
#include "host/script/gesture_commands.h"
#include "host/script/script_targets.h"
#include "host/script/script_user_interface.h"

namespace almanor::script {

class ScriptRun {
 public:
  ScriptRun(std::string scriptName, table::TableSpace& tables, const Clock& clock,
            form::FormModules& modules, std::ostream& out, form::ProgramCommands commands = {});

  // Runs the lines; false once a box found no answer and the run stopped.
  bool runLines(const std::vector<std::string>& lines);
  // Closes every window still open, then reports answers never used.
  void finish();
  // Prints "N passed, M failed"; the exit status: 0 when nothing failed.
  int summary();

  // The live engine and its window system, for a caller that runs the lines
  // in steps and looks at the windows and the boxes between them.
  form::Engine& engine() { return engine_; }
  const ScriptUserInterface& userInterface() const { return ui_; }
  // Where the reports the forms print are written; without it they are only
  // recorded.
  void setReportPrinter(ReportPrinter printer) { ui_.setPrinter(std::move(printer)); }

 private:
  void runLine(const std::string& line);
  // Reports a failure at a place of the script ("12", "end").
  void failed(const std::string& where, const std::string& line, const Mismatch& mismatch);
  // A box during the last step that found no fitting answer; true if one did.
  bool boxProblem(const std::string& where, const std::string& line);

  std::string scriptName_;
  std::ostream& out_;
  ScriptUserInterface ui_;
  form::Engine engine_;
  ScriptTargets targets_;
  GestureCommands gestures_;
  CheckCommands checks_;
  std::size_t passed_ = 0;
  std::size_t failed_ = 0;
};

}  // namespace almanor::script
