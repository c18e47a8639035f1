#include "host/table/sql_transaction.h"

#include <sqlite3.h>

#include <utility>

#include "host/table/sql_connection.h"

namespace almanor::table::sql {
namespace {

// Savepoints of one name nest: each release or rollback takes the latest.
constexpr const char* kSavepoint = "SAVEPOINT almanor_write";
constexpr const char* kRelease = "RELEASE almanor_write";
constexpr const char* kRollbackSavepoint = "ROLLBACK TO almanor_write; RELEASE almanor_write";

}  // namespace

Result<Transaction> Transaction::begin(Connection& connection) {
  const bool nested = sqlite3_get_autocommit(connection.get()) == 0;
  if (Status begun = connection.exec(nested ? kSavepoint : "BEGIN IMMEDIATE"); !begun)
    return begun.error();
  return Transaction(connection, nested);
}

Transaction::~Transaction() {
  rollback();
}

Transaction::Transaction(Transaction&& other) noexcept
    : connection_(other.connection_),
      nested_(other.nested_),
      open_(std::exchange(other.open_, false)) {}

Status Transaction::commit() {
  Status done = connection_->exec(nested_ ? kRelease : "COMMIT");
  if (done) open_ = false;
  return done;
}

void Transaction::rollback() {
  if (!std::exchange(open_, false)) return;
  // An error that ended the whole transaction (a full disk, say) leaves no
  // savepoint to roll back to, and nothing to undo.
  if (nested_ && sqlite3_get_autocommit(connection_->get()) != 0) return;
  (void)connection_->exec(nested_ ? kRollbackSavepoint : "ROLLBACK");
}

}  // namespace almanor::table::sql
