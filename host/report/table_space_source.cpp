/*
 * Opens the named table through the table space and gathers its definition and its records into
 * one TableData; a failed open or read returns its error, never partial data.
 */
#include "host/report/table_space_source.h"

#include "host/table/table.h"
#include "host/table/table_space.h"

namespace almanor::report {

Result<TableData> TableSpaceSource::load(std::string_view tableName) {
  auto table = space_.open(tableName);
  if (!table) return table.error();
  TableData data;
  data.name = std::string(tableName);
  data.definition = (*table)->definition();
  auto read = (*table)->forEach([&](table::RecordId, const table::Record& record) -> Status {
    data.records.push_back(record);
    return {};
  });
  if (!read) return read.error();
  return data;
}

}  // namespace almanor::report
