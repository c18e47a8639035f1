#pragma once
// The sync's own tables in the data folder (defined beside the planner's
// tables, which the data check reads), made on first use and never
// rebuilt. Every write is a durable transaction of its own unless a write
// batch gathers them.

#include <memory>
#include <string_view>

#include "host/core/result.h"
#include "host/table/table_def.h"
#include "planner/tables/sync_definitions.h"

namespace almanor::table {
class Table;
class TableSpace;
}  // namespace almanor::table

namespace almanor::sync {

// The table, made empty when the folder lacks it. A table of that name with
// another definition is refused, never rewritten.
Result<std::shared_ptr<table::Table>> openSyncTable(table::TableSpace& tables,
                                                    std::string_view file,
                                                    const table::TableDef& definition);

}  // namespace almanor::sync
