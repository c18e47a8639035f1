#pragma once
// The names of the indexes of single fields (`records_by_FIELD`) that SQLite
// holds for the records of a table file, read with SQLite itself.

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace almanor::testing {

inline std::vector<std::string> indexesOf(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::vector<std::string> names;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'records'"
        " AND name GLOB 'records_by_*'",
        -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
      names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return names;
}

}  // namespace almanor::testing
