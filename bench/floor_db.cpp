/*
 * Owns SQLite connections and prepared statements for the floor, as move-only wrappers that close
 * or finalize their handle on destruction. A connection gets its journal settings as it is opened;
 * a statement is then prepared on it once and run again and again with fresh parameters. Failures
 * come back as errors carrying SQLite's own message. A statement only borrows the connection's
 * handle, so the FloorDb has to outlive its statements: sqlite3_close refuses a connection that
 * still has unfinalized ones.
 */
#include "bench/floor_db.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

namespace almanor::bench {
namespace {

// A null handle is what sqlite3_open_v2 leaves when it cannot allocate the connection, so there is
// no message to ask for.
Error sqliteError(sqlite3* db, std::string_view what) {
  return fail(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

Result<FloorDb> FloorDb::connect(const std::filesystem::path& file, int flags) {
  sqlite3* db = nullptr;
  const int opened = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  // Ownership is taken before the result is checked, because SQLite usually hands back a handle
  // even when opening fails, and that one must be closed too. The error text is built before
  // `floor` is destroyed.
  FloorDb floor(db);
  if (opened != SQLITE_OK) return sqliteError(db, "Cannot open " + file.string());
  // synchronous is a setting of the connection, not of the file, so every connection has to set it
  // again.
  if (Status set = floor.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL"); !set) {
    return set.error();
  }
  return floor;
}

Result<FloorDb> FloorDb::open(const std::filesystem::path& file) {
  // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new, empty database.
  return connect(file, SQLITE_OPEN_READWRITE);
}

Result<FloorDb> FloorDb::create(const std::filesystem::path& file, std::string_view schema) {
  std::error_code ignored;
  // The log and shared-memory files go with the database, so that no log of the old file lies
  // beside the new one. Removing a file that does not exist is no error.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::filesystem::remove(file.string() + suffix, ignored);
  }
  auto floor = connect(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!floor) return floor;
  if (Status made = floor->exec(schema); !made) return made.error();
  return floor;
}

// The source is left with null, which sqlite3_close accepts as a no-op.
FloorDb::FloorDb(FloorDb&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

// After the swap the old connection is closed when `other` is destroyed.
FloorDb& FloorDb::operator=(FloorDb&& other) noexcept {
  std::swap(db_, other.db_);
  return *this;
}

FloorDb::~FloorDb() {
  sqlite3_close(db_);
}

Status FloorDb::exec(std::string_view sql) {
  // The copy supplies the terminating zero that sqlite3_exec needs and a string_view does not
  // promise. Several statements may stand in one text; the first failure stops the rest.
  if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    return sqliteError(db_, std::string(sql));
  }
  return {};
}

Result<FloorStatement> FloorStatement::prepare(const FloorDb& db, std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused. Only the first
  // statement of the text is compiled.
  const int prepared = sqlite3_prepare_v3(db.handle(), sql.data(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  FloorStatement result(db.handle(), statement);
  if (prepared != SQLITE_OK) return sqliteError(db.handle(), std::string(sql));
  return result;
}

FloorStatement::FloorStatement(FloorStatement&& other) noexcept
    : db_(other.db_), statement_(std::exchange(other.statement_, nullptr)) {}

FloorStatement& FloorStatement::operator=(FloorStatement&& other) noexcept {
  std::swap(db_, other.db_);
  std::swap(statement_, other.statement_);
  return *this;
}

FloorStatement::~FloorStatement() {
  sqlite3_finalize(statement_);
}

// Resets first, since SQLite refuses to bind to a statement that is still in the middle of a run.
// Parameters count from 1, so params[0] fills ?1.
Status FloorStatement::bind(const std::vector<FloorParam>& params) {
  sqlite3_reset(statement_);
  for (std::size_t i = 0; i < params.size(); ++i) {
    const int at = static_cast<int>(i + 1);
    // SQLITE_TRANSIENT makes SQLite copy the text, so the viewed strings need to last only for
    // this call.
    const int bound =
        std::holds_alternative<std::int64_t>(params[i])
            ? sqlite3_bind_int64(statement_, at, std::get<std::int64_t>(params[i]))
            : sqlite3_bind_text(statement_, at, std::get<std::string_view>(params[i]).data(),
                                static_cast<int>(std::get<std::string_view>(params[i]).size()),
                                SQLITE_TRANSIENT);
    if (bound != SQLITE_OK) return sqliteError(db_, "bind");
  }
  return {};
}

Result<std::int64_t> FloorStatement::read(const std::vector<FloorParam>& params) {
  if (Status bound = bind(params); !bound) return bound.error();
  std::int64_t rows = 0;
  int stepped = SQLITE_ROW;
  while ((stepped = sqlite3_step(statement_)) == SQLITE_ROW) {
    ++rows;
    // Fetching each value makes the cost of reading the columns part of the measurement; NULLs
    // have nothing to fetch.
    for (int column = 0, columns = sqlite3_column_count(statement_); column < columns; ++column) {
      switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_TEXT:
          copied_.assign(reinterpret_cast<const char*>(sqlite3_column_text(statement_, column)),
                         static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
          break;
        case SQLITE_FLOAT:
        case SQLITE_INTEGER:
          sum_ += sqlite3_column_double(statement_, column);
          break;
        default:
          break;
      }
    }
  }
  // Ends the read, so the statement holds no read lock between runs.
  sqlite3_reset(statement_);
  if (stepped != SQLITE_DONE) return sqliteError(db_, sqlite3_sql(statement_));
  return rows;
}

Status FloorStatement::run(const std::vector<FloorParam>& params) {
  if (Status bound = bind(params); !bound) return bound;
  // One step completes a statement without rows. If it yields a row, the result is SQLITE_ROW and
  // counts as a failure.
  const int stepped = sqlite3_step(statement_);
  sqlite3_reset(statement_);
  if (stepped != SQLITE_DONE) return sqliteError(db_, sqlite3_sql(statement_));
  return {};
}

}  // namespace almanor::bench
