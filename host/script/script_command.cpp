/*
 * Finds a script word in a table of commands, checks the number of arguments against that entry
 * and only then calls its function, so the function can rely on the bounds in its table entry.
 */
#include "host/script/script_command.h"

#include "host/core/value.h"

namespace almanor::script {

Outcome runCommand(const std::vector<Command>& commands, const std::vector<std::string>& words,
                   std::string_view kind) {
  const std::string word = words.empty() ? std::string() : words.front();
  for (const Command& command : commands) {
    if (!sameName(command.name, word)) continue;
    // Reached only after a name matched words.front(), so there is a first word to step over.
    const Args args(words.begin() + 1, words.end());
    if (args.size() < command.minArgs || args.size() > command.maxArgs) {
      return Mismatch{
          std::string(command.usage),
          std::to_string(args.size()) + (args.size() == 1 ? " argument" : " arguments")};
    }
    return command.run(args);
  }
  // No name matched, so the mismatch lists the whole table as what was expected.
  std::string known;
  for (const Command& command : commands)
    known += (known.empty() ? "" : ", ") + std::string(command.name);
  return Mismatch{"a " + std::string(kind) + ": " + known, inQuotes(word)};
}

std::string inQuotes(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace almanor::script
