/*
 * Ties one SQL transaction to the table it changes, with `open_` telling whether the destructor
 * still has to undo it.
 */
#include "host/table/write_batch.h"

#include <utility>

#include "host/table/table.h"

namespace almanor::table {

Result<WriteBatch> WriteBatch::begin(std::shared_ptr<Table> table) {
  auto transaction = sql::Transaction::begin(table->connection());
  if (!transaction) {
    return fail("The table " + table->fileName() +
                " could not be changed: " + transaction.error().message);
  }
  return WriteBatch(std::move(table), std::move(*transaction));
}

// `table_` is declared before `transaction_`, so the transaction is destroyed first, while its
// table is still held.
WriteBatch::WriteBatch(std::shared_ptr<Table> table, sql::Transaction transaction)
    : table_(std::move(table)), transaction_(std::move(transaction)) {}

// The source is marked closed, or its destructor would roll back through the table pointer it has
// just given away.
WriteBatch::WriteBatch(WriteBatch&& other) noexcept
    : table_(std::move(other.table_)),
      transaction_(std::move(other.transaction_)),
      open_(std::exchange(other.open_, false)) {}

WriteBatch::~WriteBatch() {
  if (open_) rollBack();
}

Status WriteBatch::commit() {
  if (!open_) return fail("The writes of " + table_->fileName() + " were committed already");
  if (Status done = transaction_.commit(); !done) {
    rollBack();
    return fail("The table " + table_->fileName() +
                " could not be changed: " + done.error().message);
  }
  open_ = false;
  return {};
}

void WriteBatch::rollBack() {
  // Cleared first, so after a failed commit the destructor does not roll back again.
  open_ = false;
  transaction_.rollback();
  table_->renewAfterRollback();
}

}  // namespace almanor::table
