#include "host/table/sql_transaction.h"

#include <utility>

#include "host/table/sql_connection.h"

namespace almanor::table::sql {

Result<Transaction> Transaction::begin(Connection& connection) {
  if (Status begun = connection.exec("BEGIN IMMEDIATE"); !begun) return begun.error();
  return Transaction(connection);
}

Transaction::~Transaction() {
  if (open_) (void)connection_->exec("ROLLBACK");
}

Transaction::Transaction(Transaction&& other) noexcept
    : connection_(other.connection_), open_(std::exchange(other.open_, false)) {}

Status Transaction::commit() {
  Status done = connection_->exec("COMMIT");
  if (done) open_ = false;
  return done;
}

}  // namespace almanor::table::sql
