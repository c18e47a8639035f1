#pragma once
// Commands the program offers its forms beyond the engine's own (a sync
// with a server, say), by name. The program fills them in and hands them
// to the engine; a form asks whether one is offered and runs it. None is
// offered unless the program adds it.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "host/core/result.h"

namespace almanor::form {

class ProgramCommands {
 public:
  // A command's outcome is the text for the status line; an error is the
  // form's to show.
  using Command = std::function<Result<std::string>()>;

  void add(std::string name, Command command);
  bool offers(std::string_view name) const;
  // An error naming the command when it is not offered.
  Result<std::string> run(std::string_view name) const;

 private:
  std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace almanor::form
