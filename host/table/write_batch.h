#pragma once
// Many writes of one table in one transaction, for tables rebuilt in a run
// of writes: every write made through the table (by any cursor or view)
// while the batch is open joins it, each as a savepoint of its own, so a
// failing write still changes nothing and the batch goes on. commit()
// writes them all at once; a batch that goes without commit() undoes every
// write made since it began, and the table's cursors, views and listeners
// learn of it as of any other change.

#include <memory>

#include "host/core/result.h"
#include "host/table/sql_transaction.h"

namespace almanor::table {

class Table;

class WriteBatch {
 public:
  static Result<WriteBatch> begin(std::shared_ptr<Table> table);
  ~WriteBatch();
  WriteBatch(WriteBatch&& other) noexcept;
  WriteBatch& operator=(WriteBatch&&) = delete;
  WriteBatch(const WriteBatch&) = delete;
  WriteBatch& operator=(const WriteBatch&) = delete;

  // Commits every write of the batch; one that fails undoes them all.
  Status commit();

 private:
  WriteBatch(std::shared_ptr<Table> table, sql::Transaction transaction);
  void rollBack();

  std::shared_ptr<Table> table_;
  sql::Transaction transaction_;
  bool open_ = true;
};

}  // namespace almanor::table
