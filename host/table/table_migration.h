#pragma once
// Brings a table file written in an earlier format to the current one.

#include <cstdint>

#include "host/core/result.h"
#include "host/table/table_def.h"

namespace almanor::table {

namespace sql {
class Connection;
}

// Rewrites the file from `version` to the current format, one step per
// format, all in one transaction: on failure the file is as it was. The
// records keep their order; their ids may change. `definition` is the
// file's own, as read.
Status migrateTableFile(sql::Connection& db, std::int64_t version, const TableDef& definition);

}  // namespace almanor::table
