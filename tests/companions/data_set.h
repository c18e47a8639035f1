#pragma once
// The data the scenarios start from: a fresh data directory with a few
// appointments in the week of 15 to 21 August 1994, two open to-do items
// and the TaskNo counter at 30.

#include <filesystem>
#include <string_view>
#include <vector>

#include "host/table/table_space.h"

namespace almanor::companions {

// Sets the directory up; the tables named in `removed` are taken away again.
void seedDataSet(table::TableSpace& space, const std::vector<std::string_view>& removed);

// A fresh directory for one test, removed when the test ends.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(std::string_view name);
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace almanor::companions
