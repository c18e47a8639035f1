#pragma once
// A table cursor: a position in one table and, in edit mode, a pending change
// of the current record that is written when the cursor leaves the record,
// on endEdit, post or close. The write takes only the fields the cursor
// changed into the record as stored at that moment, so what another cursor
// or form posted meanwhile in the other fields stays (record_changes.h).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/result.h"
#include "host/table/table.h"

namespace almanor::table {

class TableSpace;

struct SortField {
  std::string name;
  bool descending = false;
};

class TCursor {
 public:
  TCursor();
  ~TCursor();  // closes, writing a pending record
  TCursor(TCursor&&) noexcept;
  TCursor& operator=(TCursor&&) noexcept;
  TCursor(const TCursor&) = delete;
  TCursor& operator=(const TCursor&) = delete;

  // Opens the table, the cursor on its first record.
  Status open(TableSpace& space, std::string_view fileName);
  bool isOpen() const;
  Status close();
  const TableDef& definition() const;
  std::shared_ptr<Table> table() const;

  Status edit();
  Status endEdit();  // writes the pending change, then leaves edit mode
  bool isEdit() const;
  Status post();  // writes the pending change and stays on the record

  // The current record's field (with the pending change); names match
  // without regard to case. An unknown field is an error.
  Result<Value> field(std::string_view name) const;
  Status setField(std::string_view name, const Value& value);  // edit mode only

  Status empty();              // removes every record (edit mode)
  Status insertAfterRecord();  // a blank record after the current one, made current
  Status deleteRecord();       // the current one; the next becomes current

  // Seek on the first key field: true and the cursor on the first match.
  bool qlocate(const Value& value);
  bool locate(std::string_view field, const Value& value);
  bool locatePattern(std::string_view field, std::string_view pattern);
  bool locateNextPattern(std::string_view field, std::string_view pattern);

  Status home();
  Status end();
  bool nextRecord();   // false, and eot() true, when there is no next record
  bool priorRecord();  // false, and bot() true, when there is no prior record
  bool eot() const;
  bool bot() const;
  bool isEmpty() const;
  std::int64_t nRecords() const;
  std::int64_t recNo() const;  // 1-based; 0 on an empty table
  Status moveToRecNo(std::int64_t n);

  // Visits every record in table order; `body` runs for those meeting
  // `condition`. A failing body stops the scan with its error.
  Status scan(const std::function<bool(const TCursor&)>& condition,
              const std::function<Status(TCursor&)>& body);

  // A sorted copy in a new unkeyed table `destFile` (replaced if it exists).
  Status sortTo(std::string_view destFile, const std::vector<SortField>& fields);

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace almanor::table
