#pragma once
// Writing a whole new table, as sorting and queries do.

#include <string_view>
#include <vector>

#include "host/core/result.h"
#include "host/table/table_def.h"

namespace almanor::table {

class TableSpace;

// Replaces the table `fileName` (refused while it is open) by one with
// `definition` holding `records` in the given order, in one transaction: a
// table of that definition is emptied and refilled, one of another is
// replaced by a new file. Such a table is rebuilt whenever it is
// needed: its commits do not wait for the disk (TableSpace::markRebuilt).
Status writeNewTable(TableSpace& space, std::string_view fileName, const TableDef& definition,
                     const std::vector<Record>& records);

}  // namespace almanor::table
