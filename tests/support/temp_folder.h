#pragma once
// A fresh folder for one test, removed with all it holds when the object
// goes.

#include <filesystem>
#include <string_view>

namespace almanor::testing {

class TempFolder {
 public:
  // The folder's name starts with `prefix`, in `base` (the system's
  // temporary folder unless given); a folder that cannot be made throws,
  // which fails the test that asked for it.
  explicit TempFolder(std::string_view prefix = "almanor-test-",
                      const std::filesystem::path& base = std::filesystem::temp_directory_path());
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace almanor::testing
