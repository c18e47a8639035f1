#pragma once
// An open SQLite database connection, closed when this goes.

#include <filesystem>
#include <string>

#include "host/core/result.h"

struct sqlite3;

namespace almanor::table::sql {

class Connection {
 public:
  // Opens an existing file read-write, or creates one when `create` is set.
  static Result<Connection> open(const std::filesystem::path& path, bool create);

  Connection() = default;
  ~Connection();
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* get() const { return db_; }
  // Runs statements that return no rows.
  Status exec(const char* sql);
  std::string lastError() const;
  int lastErrorCode() const;

 private:
  explicit Connection(sqlite3* db) : db_(db) {}
  sqlite3* db_ = nullptr;
};

}  // namespace almanor::table::sql
