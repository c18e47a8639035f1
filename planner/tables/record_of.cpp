/*
 * Builds and changes records of the system's tables by field name: recordOf makes a record with
 * the definition's number of fields and passes it to setFields, which finds the position of each
 * name.
 */
#include "planner/tables/record_of.h"

#include <string>

#include "planner/tables/system_tables.h"

namespace almanor::tables {

Status setFields(std::string_view file, table::Record& record, FieldValues values) {
  const table::TableDef* definition = findDefinition(file);
  if (!definition) {
    return fail("There is no table " + std::string(file) + " among the system's tables");
  }
  if (record.size() != definition->fields.size()) {
    return fail("A record of " + std::string(file) + " has " +
                std::to_string(definition->fields.size()) + " fields, not " +
                std::to_string(record.size()));
  }
  // The values go into a copy, so an unknown name met after good ones loses only the copy. A name
  // given twice keeps its last value.
  table::Record changed = record;
  for (const auto& [name, value] : values) {
    const auto at = definition->fieldIndex(name);
    if (!at) return fail("The table " + std::string(file) + " has no field " + std::string(name));
    changed[*at] = value;
  }
  record = std::move(changed);
  return {};
}

Result<table::Record> recordOf(std::string_view file, FieldValues values) {
  const table::TableDef* definition = findDefinition(file);
  // For an unknown file the record has no fields, and setFields returns the error before it
  // compares sizes.
  table::Record record(definition ? definition->fields.size() : 0);
  if (Status set = setFields(file, record, values); !set) return set.error();
  return record;
}

}  // namespace almanor::tables
