/*
 * Produces the SQL text of the table layout and the SQL function that encodes a key.
 * orderExpression is the hinge: createOrderIndexSql indexes it, and for a keyed table it calls
 * keyFunction with a string of type letters and the key columns. The connection therefore needs
 * registerKeyFunction before SQLite can build or use such an index.
 */
#include "host/table/table_schema.h"

#include <sqlite3.h>

#include "host/table/field_codec.h"
#include "host/table/order_key.h"
#include "host/table/sql_connection.h"

namespace almanor::table {
namespace {

// The function's name carries the format: a stored index must always get
// the same bytes for the same values, so another encoding needs another name.
constexpr const char* kKeyFunction = "almanor_key_2";

// The letters end up in the stored index definition, so an existing one must keep its meaning. The
// '?' matches no type in typeOfLetter.
char typeLetter(FieldType type) {
  switch (type) {
    case FieldType::Alpha:
      return 'a';
    case FieldType::Date:
      return 'd';
    case FieldType::Number:
      return 'n';
    case FieldType::Short:
      return 's';
    case FieldType::Logical:
      return 'l';
    case FieldType::Memo:
      return 'm';
  }
  return '?';
}

std::optional<FieldType> typeOfLetter(char letter) {
  for (FieldType t : {FieldType::Alpha, FieldType::Date, FieldType::Number, FieldType::Short,
                      FieldType::Logical, FieldType::Memo}) {
    if (typeLetter(t) == letter) return t;
  }
  return std::nullopt;
}

// almanor_key_2(types, value ...): the encoded key of the values, `types`
// giving each one's field type by letter. A value its field cannot hold
// is an error, so no such row is ever indexed.
void keyFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  const auto* letters =
      reinterpret_cast<const char*>(argc > 0 ? sqlite3_value_text(argv[0]) : nullptr);
  const std::string_view types =
      letters == nullptr ? std::string_view() : std::string_view(letters);
  // An empty list is tested first, so argc - 1 is not reached when argc is 0. The types 'ad' need
  // an argc of 3.
  if (types.empty() || types.size() != static_cast<std::size_t>(argc - 1)) {
    sqlite3_result_error(context, "almanor_key_2 takes the field types and one value for each", -1);
    return;
  }
  std::string key;
  for (std::size_t i = 0; i < types.size(); ++i) {
    const auto type = typeOfLetter(types[i]);
    const FieldDef field{"number " + std::to_string(i + 1) + " of the key",
                         type.value_or(FieldType::Alpha), 0};
    auto value =
        type ? readArgument(argv[i + 1], field) : Result<Value>(fail("Unknown field type"));
    if (value && value->asDate() && !isStorable(*value->asDate()))
      value = fail("A date lies outside the years 1 to 9999");
    if (!value) {
      sqlite3_result_error(context, value.error().message.c_str(), -1);
      return;
    }
    key += fieldKey(field.type, *value);
  }
  // SQLITE_TRANSIENT makes SQLite copy the bytes, as key is gone once this returns.
  sqlite3_result_blob64(context, key.data(), key.size(), SQLITE_TRANSIENT);
}

}  // namespace

Status registerKeyFunction(sql::Connection& connection) {
  // The -1 admits any number of arguments, since keys differ in length. SQLite accepts a function
  // in an index just when it is deterministic.
  const int rc = sqlite3_create_function_v2(connection.get(), kKeyFunction, -1,
                                            SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                            nullptr, keyFunction, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(connection.lastError());
  return {};
}

std::string orderExpression(const TableDef& def) {
  if (!def.keyed()) return quotedName(kPositionColumn);
  std::string types;
  TableDef key;
  // A key of an alpha and a date field becomes almanor_key_2('ad', first column, second column).
  for (std::size_t i = 0; i < static_cast<std::size_t>(def.keyFields); ++i) {
    types.push_back(typeLetter(def.fields[i].type));
    key.fields.push_back(def.fields[i]);
  }
  return std::string(kKeyFunction) + "('" + types + "', " + fieldColumns(key) + ")";
}

std::string fieldColumns(const TableDef& def, std::string_view prefix) {
  std::string out;
  for (std::size_t i = 0; i < def.fields.size(); ++i) {
    if (i > 0) out += ", ";
    out += std::string(prefix) + quotedName(def.fields[i].name);
  }
  return out;
}

std::string createRecordsSql(const TableDef& def, std::string_view name) {
  std::string sql = "CREATE TABLE " + quotedName(name) + " (";
  // The position goes ahead of the fields with its own comma, so the loop adds one just from the
  // second field on.
  if (!def.keyed()) sql += quotedName(kPositionColumn) + " BLOB NOT NULL, ";
  for (std::size_t i = 0; i < def.fields.size(); ++i) {
    if (i > 0) sql += ", ";
    sql += quotedName(def.fields[i].name) + " " + std::string(sqlColumnType(def.fields[i].type));
  }
  return sql + ")";
}

std::string createOrderIndexSql(const TableDef& def) {
  // UNIQUE is what rejects a second record with the same key or position. The index is made on the
  // name records, so a migration has to rename its table first.
  return "CREATE UNIQUE INDEX " + quotedName(kOrderIndex) + " ON records (" + orderExpression(def) +
         ")";
}

}  // namespace almanor::table
