#pragma once
// A damaged table that the system only ever rebuilds (a week table, EOW.DB,
// a report table) holds nothing of the user's: it is set aside at start and
// made anew, instead of stopping the program. A damaged table of the user's
// is left as it is, for the set-up to report.

#include <string>
#include <vector>

#include "host/core/result.h"
#include "host/table/table_space.h"

namespace almanor::tables {

// Each rebuilt table of the folder that does not open, does not read as a
// table or fails SQLite's quick check is renamed NAME.DB.damaged (replacing
// an older file of that name), so that setUpDataDirectory makes it anew. The
// names of the files set aside, in the order of systemTables(). A file that
// cannot be renamed is an error naming it.
Result<std::vector<std::string>> setAsideDamagedTables(table::TableSpace& tables);

// What the planner says of the tables set aside: "MON.DB was damaged and has
// been rebuilt".
std::string rebuiltNotice(const std::vector<std::string>& files);

// The name a damaged table is kept under: "MON.DB.damaged".
std::string damagedName(const std::string& file);

}  // namespace almanor::tables
