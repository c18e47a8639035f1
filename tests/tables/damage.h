#pragma once
// Damage done to a table file behind the table engine's back.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace almanor::tables {

// Overwrites the first byte of the page that roots the records of a table:
// the file still opens, its structure is damaged.
inline void damageRecordsPage(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT (SELECT rootpage FROM sqlite_master WHERE name = 'records'),"
                               " (SELECT page_size FROM pragma_page_size)",
                               -1, &query, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
  const std::int64_t page = sqlite3_column_int64(query, 0);
  const std::int64_t pageSize = sqlite3_column_int64(query, 1);
  sqlite3_finalize(query);
  sqlite3_close(db);
  ASSERT_GT(page, 1);
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp((page - 1) * pageSize);
  out.put('\x7f');
}

}  // namespace almanor::tables
