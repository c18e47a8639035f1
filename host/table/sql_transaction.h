#pragma once
// One write transaction: rolled back when it goes without commit(). Begun
// while the connection is already in a transaction, it is a savepoint inside
// that one: its commit keeps its writes for the outer transaction to commit,
// and going without commit undoes its writes alone.

#include "host/core/result.h"

namespace almanor::table::sql {

class Connection;

class Transaction {
 public:
  // BEGIN IMMEDIATE, so that a busy file fails here and not halfway; a
  // SAVEPOINT inside an open transaction.
  static Result<Transaction> begin(Connection& connection);
  ~Transaction();
  Transaction(Transaction&& other) noexcept;
  Transaction& operator=(Transaction&&) = delete;
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  Status commit();
  // Undoes the writes made since begin; nothing when committed already.
  void rollback();

 private:
  Transaction(Connection& connection, bool nested) : connection_(&connection), nested_(nested) {}
  Connection* connection_;
  bool nested_;
  bool open_ = true;
};

}  // namespace almanor::table::sql
