/*
 * Searches the tables in the order they were added and returns a copy of the first whose name
 * matches.
 */
#include "host/report/memory_source.h"

#include "host/core/value.h"

namespace almanor::report {

void MemorySource::add(TableData data) {
  tables_.push_back(std::move(data));
}

Result<TableData> MemorySource::load(std::string_view table) {
  for (const auto& t : tables_) {
    if (sameName(t.name, table)) return t;
  }
  return fail("Could not open table " + std::string(table));
}

}  // namespace almanor::report
