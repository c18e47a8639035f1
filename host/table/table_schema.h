#pragma once
// The SQL layout of a table file of the current format: `records` holds one
// column per field, in field order (an unkeyed table has its position
// column first), and the index `almanor_order` orders the records: on the
// encoded key (order_key.h) of a keyed table, computed by an SQL function
// registered on the connection, or on the position of an unkeyed one.

#include <cstdint>
#include <string>
#include <string_view>

#include "host/core/result.h"
#include "host/table/table_def.h"

namespace almanor::table {

namespace sql {
class Connection;
}

inline constexpr std::int64_t kFormatVersion = 2;
inline constexpr std::string_view kPositionColumn = "almanor_position";
inline constexpr std::string_view kOrderIndex = "almanor_order";

// Makes the key function known to a connection; every connection to a table
// file needs it before it writes or checks the file.
Status registerKeyFunction(sql::Connection& connection);

// The SQL expression whose order is the table order; every query that walks
// the records in table order names exactly this, so SQLite uses the index.
std::string orderExpression(const TableDef& definition);

// The fields' columns, each quoted and preceded by `prefix`, joined by ", ".
std::string fieldColumns(const TableDef& definition, std::string_view prefix = "");

// CREATE TABLE for the records under `name`, and CREATE INDEX for the order.
std::string createRecordsSql(const TableDef& definition, std::string_view name);
std::string createOrderIndexSql(const TableDef& definition);

}  // namespace almanor::table
