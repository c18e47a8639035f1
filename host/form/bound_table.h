#pragma once
// One table as a form shows it: the shared current record of every object of
// the form bound to that table, its edit buffer and its lock. The rows are the
// table's records in table order, with an unposted new record shown at its
// place; an empty table shows one blank row. Raises no events: DataModel
// wraps the moves in their requests.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/core/result.h"
#include "host/core/value.h"
#include "host/table/table.h"
#include "host/table/table_space.h"

namespace almanor::form {

// Why a value is refused: text that is not UTF-8; a change with no record
// to take it (the blank row of an empty table).
inline constexpr std::string_view kNotText = "Value is not valid UTF-8 text";
inline constexpr std::string_view kNoRecord = "There is no record here: insert one first";

class BoundTable {
 public:
  explicit BoundTable(std::string file) : file_(std::move(file)) {}
  BoundTable(const BoundTable&) = delete;
  BoundTable& operator=(const BoundTable&) = delete;

  // Opens the table on its first record; `changed` runs after the view
  // followed a change made through any other cursor or form.
  Status open(table::TableSpace& space, std::function<void()> changed);
  bool isOpen() const { return table_ != nullptr; }
  const std::string& file() const { return file_; }
  const table::TableDef& definition() const { return table_->definition(); }
  std::optional<std::size_t> fieldIndex(std::string_view name) const;
  table::Table& table() const { return *table_; }

  // The current record.
  std::optional<table::RecordId> current() const { return current_; }
  bool isNew() const { return isNew_; }
  bool locked() const { return locked_; }
  Value value(std::size_t field) const;

  // Rows as a table frame shows them, 1-based.
  std::int64_t rowCount() const;
  std::int64_t currentRow() const;
  Value valueAtRow(std::int64_t row, std::size_t field) const;
  // The record shown in a row; nothing for the new record and the blank row.
  std::optional<table::RecordId> idAtRow(std::int64_t row) const;
  // While set, reads of the current record read that row instead (a frame
  // drawing its other rows, calculated fields included).
  void setRowOverride(std::optional<std::int64_t> row) { override_ = row; }
  std::optional<std::int64_t> rowOverride() const { return override_; }

  // Changes the current record's buffer (converted to the field's type) and
  // locks the record. Fails for a value that does not fit, and when there is
  // no record (the blank row of an empty table).
  Status setField(std::size_t field, const Value& value);
  // The value converted to the field's type, or why it does not fit.
  Result<Value> fit(std::size_t field, const Value& value) const;
  // Writes a locked record and releases it; the record stays locked with its
  // change when the table refuses it. Only the fields changed since the
  // record was read are written, into the record as stored now: what another
  // view posted meanwhile in the other fields stays.
  Status post();
  // Discards the change; a new record disappears.
  void cancel();
  // Moves to a record (the caller has released the current one).
  void moveTo(std::optional<table::RecordId> id);
  // A new blank record, current and locked, placed after (or before) the
  // current row.
  void beginNew(bool after);
  // Deletes the current record (a new one is discarded); the next becomes current.
  Status removeCurrent();
  // Follows a change of the table made elsewhere; a locked record takes the
  // new values of the fields this view has not changed.
  void refresh();
  // The engine entry in which the table last refused this very change; 0
  // once the change or the record is another.
  std::uint64_t refusedIn() const { return refusedIn_; }
  void setRefusedIn(std::uint64_t entry) { refusedIn_ = entry; }

 private:
  void load();
  void rebase();
  std::int64_t newRow() const;

  std::string file_;
  std::shared_ptr<table::Table> table_;
  table::Subscription subscription_;
  std::optional<table::RecordId> current_;
  table::Record buffer_;
  table::Record read_;  // the current record as this view last read it
  bool locked_ = false;
  bool isNew_ = false;
  bool newAfter_ = true;
  std::optional<table::RecordId> anchor_;  // the row a new record was placed beside
  // Where the current record stood, to go on from when it is deleted.
  std::optional<std::string> lastPlace_;
  std::optional<std::int64_t> override_;
  std::uint64_t refusedIn_ = 0;
};

}  // namespace almanor::form
