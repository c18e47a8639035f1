#pragma once
// One write transaction: rolled back when it goes without commit().

#include "host/core/result.h"

namespace almanor::table::sql {

class Connection;

class Transaction {
 public:
  // BEGIN IMMEDIATE, so that a busy file fails here and not halfway.
  static Result<Transaction> begin(Connection& connection);
  ~Transaction();
  Transaction(Transaction&& other) noexcept;
  Transaction& operator=(Transaction&&) = delete;
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  Status commit();

 private:
  explicit Transaction(Connection& connection) : connection_(&connection) {}
  Connection* connection_;
  bool open_ = true;
};

}  // namespace almanor::table::sql
