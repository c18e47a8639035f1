#pragma once
// What one write did to one record of a table, as its listeners hear it.

#include <cstdint>
#include <optional>

#include "host/table/table_def.h"

namespace almanor::table {

using RecordId = std::int64_t;

// The record as it was before the write (nothing for a new record) and as
// the write left it (nothing once it is removed).
struct RecordChange {
  RecordId id = 0;
  std::optional<Record> before;
  std::optional<Record> after;
};

}  // namespace almanor::table
