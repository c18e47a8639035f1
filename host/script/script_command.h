#pragma once
// One command of the script language: its word, its arguments and what it
// does. A line either does what it says or yields a Mismatch: what was
// expected and what was seen instead.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace almanor::script {

struct Mismatch {
  std::string expected;
  std::string seen;
};
using Outcome = std::optional<Mismatch>;  // nothing: done as the line says
using Args = std::vector<std::string>;    // the words after the command's own

struct Command {
  std::string_view name;
  std::string_view usage;  // "click TITLE PATH [ROW]"
  std::size_t minArgs;
  std::size_t maxArgs;
  std::function<Outcome(const Args&)> run;
};

// Runs the command that `words[0]` names (without regard to case) with the
// rest as its arguments; an unknown word or a wrong count of arguments is a
// mismatch naming the usage. `kind` names the set in messages ("check").
Outcome runCommand(const std::vector<Command>& commands, const std::vector<std::string>& words,
                   std::string_view kind);

// A text in double quotes, as messages show texts.
std::string inQuotes(std::string_view text);

}  // namespace almanor::script
