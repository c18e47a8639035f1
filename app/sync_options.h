#pragma once
// The command line of the sync with a CalDAV/CardDAV server:
//   almanor sync [--url URL --user NAME] [--password-stdin] [--data DIR]
//   almanor sync --forget [--url URL --user NAME] [--data DIR]

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/result.h"

namespace almanor::app {

struct SyncOptions {
  std::optional<std::string> url;   // the server, when set or changed now
  std::optional<std::string> user;  // the user name on it, likewise
  bool passwordStdin = false;       // the password is the first line of standard input
  bool forget = false;              // remove the kept password and sync nothing
};

Result<SyncOptions> parseSyncOptions(const std::vector<std::string>& args,
                                     std::optional<std::filesystem::path>& dataDirectory,
                                     bool& help);

std::string_view syncUsage();
std::string syncHelp();

}  // namespace almanor::app
