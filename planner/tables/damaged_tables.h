#pragma once
// A damaged table that the system only ever rebuilds (a week table, EOW.DB,
// a report table) holds nothing of the user's: it is set aside at start and
// made anew, instead of stopping the program (a report table without a
// notice, nothing of it being kept). A damaged table of the user's is left
// as it is, for the set-up to report.

#include <string>
#include <vector>

#include "host/core/result.h"
#include "host/table/table_space.h"
#include "planner/tables/system_tables.h"

namespace almanor::tables {

// Whether the start reads the table as it is (the week tables and EOW.DB),
// where a report table is rebuilt before every use.
bool readAtStart(const SystemTable& table);

// Each rebuilt table the start reads (readAtStart) that does not open, does
// not read as a table or fails SQLite's quick check is renamed
// NAME.DB.damaged (replacing an older file of that name), so that
// setUpDataDirectory makes it anew. A report table is rebuilt before its
// rows are read again: a damaged one is removed, and so is one larger than
// a mebibyte, unread, since checking it would cost more than making it
// anew; the set-up makes them empty. The names of the files set aside, in
// the order of systemTables(). A file that cannot be renamed or removed is
// an error naming it.
Result<std::vector<std::string>> setAsideDamagedTables(table::TableSpace& tables);

// What the planner says of the tables set aside: "MON.DB was damaged and has
// been rebuilt".
std::string rebuiltNotice(const std::vector<std::string>& files);

// The name a damaged table is kept under: "MON.DB.damaged".
std::string damagedName(const std::string& file);

}  // namespace almanor::tables
