#pragma once
// How field values are checked and how they lie in the SQL columns: alpha
// and memo as TEXT, dates as ISO 'YYYY-MM-DD' TEXT, numbers as REAL, shorts
// and logicals as INTEGER, blank as NULL.

#include <optional>
#include <string>
#include <string_view>

#include "host/core/result.h"
#include "host/table/table_def.h"

struct sqlite3_value;

namespace almanor::table {

namespace sql {
class Statement;
}

// The value as the field holds it, or why it does not fit: another type,
// text that is not UTF-8, an alpha longer than the field, a short out of
// range. A short or number converts to the other when the value fits.
Result<Value> conform(const FieldDef& field, const Value& value);
// The same, answering nothing for a value the field stores as it is given,
// so that it need not be copied.
Result<std::optional<Value>> conformChange(const FieldDef& field, const Value& value);

std::string_view sqlColumnType(FieldType type);  // "TEXT", "REAL", "INTEGER"
// "name" quoted for SQL.
std::string quotedName(std::string_view name);

// Binds a field's value. An alpha or memo text is bound where it lies, not
// copied: `value` must outlive the statement's next step.
void bindField(sql::Statement& statement, int index, FieldType type, const Value& value);
Result<Value> readField(const sql::Statement& statement, int column, const FieldDef& field);
// The same for an argument of an SQL function.
Result<Value> readArgument(sqlite3_value* argument, const FieldDef& field);

}  // namespace almanor::table
