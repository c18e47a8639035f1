/*
 * Works out where the user's tables and the program's report layouts are kept, and creates the
 * data folder. Both default paths look at the environment first, where an empty variable counts as
 * unset.
 */
#include "app/data_directory.h"

#include <cstdlib>
#include <system_error>

namespace almanor::app {

Result<std::filesystem::path> defaultDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    const std::filesystem::path base(xdg);
    // A relative XDG_DATA_HOME is passed over, and HOME is tried instead.
    if (base.is_absolute()) return base / "almanor";
  }
  const char* home = std::getenv("HOME");
  if (!home || !*home) return fail("Neither XDG_DATA_HOME nor HOME is set; give --data DIR");
  return std::filesystem::path(home) / ".local" / "share" / "almanor";
}

std::optional<std::filesystem::path> defaultLayoutDirectory() {
  if (const char* dir = std::getenv("ALMANOR_LAYOUT_DIR"); dir && *dir) return dir;
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  // From /usr/bin/almanor the two steps up give /usr, and so /usr/share/almanor/layouts.
  return self.parent_path().parent_path() / "share" / "almanor" / "layouts";
}

bool isNewDataDirectory(const std::filesystem::path& directory) {
  std::error_code error;
  // A missing folder is new only if the lookup itself worked; one that cannot be examined is not.
  if (!std::filesystem::exists(directory, error)) return !error;
  return std::filesystem::is_directory(directory, error) &&
         std::filesystem::is_empty(directory, error) && !error;
}

std::string firstRunNotice(const std::filesystem::path& directory) {
  return "Your planner's data is kept in " + directory.string();
}

Result<std::filesystem::path> makeDataDirectory(const std::filesystem::path& directory) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(directory, error);
  if (error)
    return fail("Cannot use the data folder " + directory.string() + ": " + error.message());
  std::filesystem::create_directories(absolute, error);
  // create_directories also returns false for a folder that exists already, so the outcome is
  // judged by the error and by what is there.
  if (error || !std::filesystem::is_directory(absolute)) {
    return fail("Cannot create the data folder " + absolute.string() +
                (error ? ": " + error.message() : ""));
  }
  return absolute;
}

}  // namespace almanor::app
