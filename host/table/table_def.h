#pragma once
// The definition of a table: its fields in order and how many lead the key.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/value.h"

namespace almanor::table {

struct FieldDef {
  std::string name;
  FieldType type = FieldType::Alpha;
  int size = 0;           // characters for alpha; the in-record part for memo; else 0
  bool required = false;  // a record with this field blank is never stored
  bool operator==(const FieldDef&) const = default;
};

struct TableDef {
  std::vector<FieldDef> fields;
  int keyFields = 0;  // the first keyFields fields form the primary key; 0: unkeyed

  // Index of a field, names matched without regard to case.
  std::optional<std::size_t> fieldIndex(std::string_view name) const;
  bool keyed() const { return keyFields > 0; }
  bool operator==(const TableDef&) const = default;
};

// One record's values, in field order.
using Record = std::vector<Value>;

// What a table does to every record it is given to write, before it checks
// it: fills the fields that name a record for other programs and say when it
// last changed (TableSpace::setStamp). Inserts and updates alike pass it.
using Stamp = std::function<void(Record& record)>;

}  // namespace almanor::table
