#pragma once
// A record of the system's tables as it travels to or from another program.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/date.h"
#include "host/table/table_def.h"

namespace almanor::exchange {

struct Entry {
  table::Record record = {};  // in the fields of its table; TaskNo blank when read from a file
  std::string uid = {};       // what names it in other programs; "" when none
  // For an appointment made from a recurring event: the day of its
  // occurrence (with `uid`, what names it); nothing otherwise.
  std::optional<Date> occurrence = {};
  // The fields whose text was longer than the field holds and was cut.
  std::vector<std::string> shortened = {};
};

// A field of a record, by its name in the definition (which must have it).
const Value& fieldOf(const table::Record& record, const table::TableDef& def,
                     std::string_view name);
// The text of an alpha or memo field; "" when blank.
std::string textOf(const table::Record& record, const table::TableDef& def, std::string_view name);

// Builds the record of an entry read from a file, field by field.
class EntryMaker {
 public:
  explicit EntryMaker(const table::TableDef& def);

  void set(std::string_view name, Value value);
  // Alpha text, cut to the field's size in characters when longer (the
  // field is then named in `shortened`); "" leaves the field blank.
  void setText(std::string_view name, std::string_view text);
  Entry& entry() { return entry_; }

 private:
  const table::TableDef& def_;
  Entry entry_;
};

}  // namespace almanor::exchange
