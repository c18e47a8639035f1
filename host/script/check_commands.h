#pragma once
// The checks of a script (lines that begin with "expect"): what the user
// would see of the windows, objects, message boxes and status line, and what
// the tables hold.

#include <string>
#include <vector>

#include "host/script/script_command.h"

namespace almanor::form {
class Engine;
}
namespace almanor::table {
class TableSpace;
}

namespace almanor::script {

class ScriptTargets;
class ScriptUserInterface;

class CheckCommands {
 public:
  CheckCommands(form::Engine& engine, const ScriptTargets& targets, ScriptUserInterface& ui,
                table::TableSpace& tables);

  // `words` without the leading "expect".
  Outcome run(const std::vector<std::string>& words) const;

 private:
  Outcome active(const Args& a) const;
  Outcome focus(const Args& a) const;
  Outcome value(const Args& a) const;
  Outcome color(const Args& a) const;
  Outcome box(const Args& a) const;
  Outcome nobox() const;
  Outcome report(const Args& a) const;
  Outcome noreport() const;
  Outcome rows(const Args& a) const;
  Outcome field(const Args& a) const;
  Outcome record(const Args& a) const;

  form::Engine& engine_;
  const ScriptTargets& targets_;
  ScriptUserInterface& ui_;
  table::TableSpace& tables_;
  std::vector<Command> commands_;
};

// Compares what was expected with what was seen.
Outcome same(const std::string& expected, const std::string& seen);

}  // namespace almanor::script
