/*
 * Owns one SQLite handle from open() to destruction and turns SQLite's error codes into Status and
 * Result values.
 */
#include "host/table/sql_connection.h"

#include <sqlite3.h>

#include <utility>

namespace almanor::table::sql {

Result<Connection> Connection::open(const std::filesystem::path& path, bool create) {
  sqlite3* db = nullptr;
  // A connection is only ever used by the thread that opened it: SQLite
  // need not lock it around every call.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, so the message is copied from it
    // first and the handle closed after.
    std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return fail(message);
  }
  sqlite3_extended_result_codes(db, 1);
  // A locked file is tried again for up to five seconds before a call fails as busy.
  sqlite3_busy_timeout(db, 5000);
  return Connection(db);
}

Connection::~Connection() {
  // sqlite3_close does nothing for null, the state a moved-from connection is left in. It refuses
  // while statements are unfinalised, so those must go first.
  sqlite3_close(db_);
}

Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    sqlite3_close(db_);
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

Status Connection::exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return fail(lastError());
  return {};
}

std::string Connection::lastError() const {
  return sqlite3_errmsg(db_);
}
int Connection::lastErrorCode() const {
  return sqlite3_extended_errcode(db_);
}

}  // namespace almanor::table::sql
