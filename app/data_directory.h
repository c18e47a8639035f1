#pragma once
// The folder that holds the user's tables.

#include <filesystem>
#include <optional>
#include <string>

#include "host/core/result.h"

namespace almanor::app {

// $XDG_DATA_HOME/almanor when that is an absolute path, else
// $HOME/.local/share/almanor.
Result<std::filesystem::path> defaultDataDirectory();

// The report layouts shipped with the program: ALMANOR_LAYOUT_DIR when set,
// else share/almanor/layouts beside the program's own folder; none when the
// program's own file cannot be found (never a folder relative to the
// working directory).
std::optional<std::filesystem::path> defaultLayoutDirectory();

// True when `directory` is missing or empty: the program sets it up anew.
bool isNewDataDirectory(const std::filesystem::path& directory);

// What the planner says the first time it starts on a new data folder.
std::string firstRunNotice(const std::filesystem::path& directory);

// Creates the folder when missing; the result is absolute.
Result<std::filesystem::path> makeDataDirectory(const std::filesystem::path& directory);

}  // namespace almanor::app
