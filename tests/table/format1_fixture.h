#pragma once
// The data folder written by the first table format (fixtures/format1),
// copied where a test may change it, and the records it holds.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace almanor::testing {

inline const std::filesystem::path kFormat1Folder =
    std::filesystem::path(TABLE_FIXTURES) / "format1";

inline void copyFormat1(const std::filesystem::path& to) {
  std::filesystem::copy(kFormat1Folder, to, std::filesystem::copy_options::recursive);
}

// Every table's records in table order, as fixtures/format1.expected lists them.
inline std::string format1Records() {
  std::ifstream in(std::filesystem::path(TABLE_FIXTURES) / "format1.expected");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace almanor::testing
