#pragma once
// A prepared SQLite statement, finalised when this goes. Binding indexes
// start at 1, column indexes at 0.

#include <cstdint>
#include <string>
#include <string_view>

#include "host/core/result.h"

struct sqlite3_stmt;

namespace almanor::table::sql {

class Connection;

class Statement {
 public:
  static Result<Statement> prepare(const Connection& connection, std::string_view sql);

  Statement() = default;
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Clears bindings and rewinds, ready for the next use.
  Statement& reset();
  Statement& bindNull(int index);
  Statement& bindInt(int index, std::int64_t value);
  Statement& bindDouble(int index, double value);
  Statement& bindText(int index, std::string_view text);
  // Binds `text` without copying it: it must stay as it is until the
  // statement has been stepped.
  Statement& bindTextInPlace(int index, std::string_view text);
  Statement& bindBlob(int index, std::string_view bytes);

  // True while a row is available; false when done. An error ends the
  // statement: check error() after false.
  bool step();
  // Steps a statement that returns no rows.
  Status run();
  int errorCode() const { return rc_; }
  bool failed() const;
  Error error() const;

  int columnType(int column) const;  // SQLITE_NULL, SQLITE_TEXT ...
  std::int64_t columnInt(int column) const;
  double columnDouble(int column) const;
  std::string_view columnText(int column) const;
  std::string_view columnBlob(int column) const;

 private:
  explicit Statement(sqlite3_stmt* statement) : st_(statement) {}
  sqlite3_stmt* st_ = nullptr;
  int rc_ = 0;
};

}  // namespace almanor::table::sql
