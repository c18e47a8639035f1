/*
 * Scans the fields in order and returns the first match, or nullopt without one.
 */
#include "host/table/table_def.h"

namespace almanor::table {

std::optional<std::size_t> TableDef::fieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (sameName(fields[i].name, name)) return i;
  }
  return std::nullopt;
}

}  // namespace almanor::table
