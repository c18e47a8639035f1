#pragma once
// The report layouts of a working directory: layout NAME is the file
// "NAME.layout" there (its name matched without regard to case).

#include <filesystem>
#include <string_view>

#include "host/core/result.h"
#include "host/report/layout.h"

namespace almanor::report {

class LayoutLibrary {
 public:
  static constexpr std::string_view kExtension = ".layout";

  explicit LayoutLibrary(std::filesystem::path directory) : directory_(std::move(directory)) {}

  // "Layout ALMCTP not found" when there is no such file; the parser's error
  // when the file is broken.
  Result<Layout> load(std::string_view name) const;

 private:
  Result<std::filesystem::path> find(std::string_view name) const;

  std::filesystem::path directory_;
};

}  // namespace almanor::report
