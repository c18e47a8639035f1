#pragma once
// The tables of the system: their files, fields, types, sizes and keys, and
// the set-up of a fresh data directory.

#include <filesystem>
#include <string_view>
#include <vector>

#include "host/core/result.h"
#include "host/table/table_def.h"
#include "host/table/table_space.h"
#include "planner/tables/identity.h"

namespace almanor::tables {

struct SystemTable {
  std::string_view file;  // "DIARY.DB"
  table::TableDef definition;
  // Fields with an index of their own besides the key (the TaskNo of DIARY.DB
  // and CHORE.DB, whose highest value the TaskNo counter reads; the UID of
  // the user's tables, found by import and walked in order by the check).
  std::vector<std::string_view> indexed = {};
  // Only ever rebuilt from the user's tables (the week tables, EOW.DB, the
  // report tables): it holds nothing of the user's.
  bool rebuilt = false;
};

// DIARY, CHORE, CARD, VAR, EOW, MON .. SUN, DIARYREP, CHOREREP, CARDREP.
const std::vector<SystemTable>& systemTables();
// The definition of the system table `file`; nothing for any other file.
const table::TableDef* findDefinition(std::string_view file);
// The same for a file known to be a system table: the names the program
// passes are its own, each one met by the tests; any other aborts.
const table::TableDef& definitionOf(std::string_view file);

// Marks the rebuilt tables as such in `tables` (TableSpace::markRebuilt).
// Creates every missing table (empty, VAR.DB with its one record) and
// rewrites no table that exists. A table that exists with another definition
// is reported (the error names it), never rewritten. Then the set-up holds
// the TaskNo invariants by mending in place: each indexed field gets its
// index when it lacks one (no record is rewritten), an empty VAR.DB gets its
// record, and a LastTaskNo that is blank or below the highest TaskNo in
// DIARY.DB and CHORE.DB is raised to it.
// Last it gives DIARY.DB, CHORE.DB and CARD.DB their identity stamps
// (identity.h), the time of each write from `now`, and fills every blank
// UID, one write batch per table.
Status setUpDataDirectory(table::TableSpace& tables, const Now& now = systemNow);

// Copies into the data directory each report layout (NAME.layout) of the
// folder `layouts` that it lacks; a layout already there stays as it is.
// A folder that cannot be read is an error naming it.
Status addMissingLayouts(const table::TableSpace& tables, const std::filesystem::path& layouts);

}  // namespace almanor::tables
