/*
 * Wraps one prepared statement: values are bound, step() moves from row to row, and the column
 * methods read the row it stands on. step() keeps SQLite's result code in rc_, which failed() and
 * error() judge afterwards, so the end of the rows and an error can be told apart. reset() must
 * come before a new use when bindings may be left over, since run() only rewinds.
 */
#include "host/table/sql_statement.h"

#include <sqlite3.h>

#include <utility>

#include "host/table/sql_connection.h"

namespace almanor::table::sql {

Result<Statement> Statement::prepare(const Connection& connection, std::string_view sql) {
  sqlite3_stmt* st = nullptr;
  // Only the first statement in `sql` is compiled, as the tail is not asked for. The persistent
  // flag tells SQLite that the statement will be kept and used many times.
  if (sqlite3_prepare_v3(connection.get(), sql.data(), static_cast<int>(sql.size()),
                         SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
    return fail(connection.lastError());
  }
  return Statement(st);
}

Statement::~Statement() {
  sqlite3_finalize(st_);
}

Statement::Statement(Statement&& other) noexcept
    : st_(std::exchange(other.st_, nullptr)), rc_(other.rc_) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(st_);
    st_ = std::exchange(other.st_, nullptr);
    rc_ = other.rc_;
  }
  return *this;
}

Statement& Statement::reset() {
  sqlite3_reset(st_);
  // sqlite3_reset alone would keep the old bindings, among them pointers from bindTextInPlace to
  // text that may be gone.
  sqlite3_clear_bindings(st_);
  rc_ = SQLITE_OK;
  return *this;
}

Statement& Statement::bindNull(int index) {
  sqlite3_bind_null(st_, index);
  return *this;
}

Statement& Statement::bindInt(int index, std::int64_t value) {
  sqlite3_bind_int64(st_, index, value);
  return *this;
}

Statement& Statement::bindDouble(int index, double value) {
  sqlite3_bind_double(st_, index, value);
  return *this;
}

Statement& Statement::bindText(int index, std::string_view text) {
  sqlite3_bind_text64(st_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  return *this;
}

Statement& Statement::bindTextInPlace(int index, std::string_view text) {
  sqlite3_bind_text64(st_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
  return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
  // A zero-length blob must still be a blob, not NULL.
  static const char kEmpty = 0;
  sqlite3_bind_blob64(st_, index, bytes.empty() ? &kEmpty : bytes.data(), bytes.size(),
                      SQLITE_TRANSIENT);
  return *this;
}

bool Statement::step() {
  rc_ = sqlite3_step(st_);
  return rc_ == SQLITE_ROW;
}

Status Statement::run() {
  step();
  Status status = failed() ? Status(error()) : Status();
  // The message is taken before the rewind, which also ends the statement's hold on the file.
  sqlite3_reset(st_);
  return status;
}

bool Statement::failed() const {
  return rc_ != SQLITE_ROW && rc_ != SQLITE_DONE && rc_ != SQLITE_OK;
}

Error Statement::error() const {
  // An empty Statement has no connection to ask, so the text then comes from the kept code alone.
  sqlite3* db = sqlite3_db_handle(st_);
  return fail(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc_));
}

int Statement::columnType(int column) const {
  return sqlite3_column_type(st_, column);
}
std::int64_t Statement::columnInt(int column) const {
  return sqlite3_column_int64(st_, column);
}
double Statement::columnDouble(int column) const {
  return sqlite3_column_double(st_, column);
}

std::string_view Statement::columnText(int column) const {
  // The text is fetched before its size, because fetching may convert the value and change its
  // length. The view lasts only until the next step, reset or finalising.
  const auto* text = sqlite3_column_text(st_, column);
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(st_, column));
  return text == nullptr ? std::string_view()
                         : std::string_view(reinterpret_cast<const char*>(text), size);
}

std::string_view Statement::columnBlob(int column) const {
  const void* blob = sqlite3_column_blob(st_, column);
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(st_, column));
  return blob == nullptr ? std::string_view()
                         : std::string_view(static_cast<const char*>(blob), size);
}

}  // namespace almanor::table::sql
