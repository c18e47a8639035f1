#pragma once
// Fixture records of the system's tables, written by field name.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "host/core/date.h"
#include "host/table/table_def.h"
#include "host/table/table_space.h"
#include "planner/tables/record_of.h"

namespace almanor::testing {

// A record of the system table `file` holding `values`, every other field
// blank. A name the table lacks fails the current test; the record is then
// an empty one, which every write refuses.
table::Record record(std::string_view file, tables::FieldValues values);

// Sets `values` in the first record of `file` (VAR.DB's one record) and
// writes it back; whatever goes wrong fails the current test.
void updateFirst(table::TableSpace& space, std::string_view file, tables::FieldValues values);

// A table's records by UID, each as its fields by name (as text); the
// TaskNo (drawn anew where a record is added) and the time of the last
// change left out unless `everything`. A table that does not open fails the
// current test.
using RecordsByUid = std::map<std::string, std::map<std::string, std::string>>;
RecordsByUid recordsByUid(const std::filesystem::path& folder, std::string_view file,
                          bool everything = false);

// The day an ISO date names: "1994-08-16".
Date isoDate(std::string_view text);

}  // namespace almanor::testing
