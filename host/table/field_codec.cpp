/*
 * Carries values between the program's field types and SQLite. On the way in, conformChange checks
 * a value against its field and converts it where needed, and bindField then writes it to a
 * statement parameter. On the way out, readField and readArgument wrap a column or a function
 * argument in a small cell class, and one decode template turns either into a Value. The storage
 * forms have to agree on both sides: dates are ten-character ISO text, and logicals are integers.
 */
#include "host/table/field_codec.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "host/core/date_text.h"
#include "host/core/memo_html.h"
#include "host/core/utf8.h"
#include "host/table/sql_statement.h"

namespace almanor::table {
namespace {

// The value must not be blank, as a blank has no type to name; conformChange lets blanks through
// before it can get here.
Error wrongType(const FieldDef& field, const Value& value) {
  return fail("Field " + field.name + " takes a " + std::string(fieldTypeName(field.type)) +
              " value, not a " + std::string(fieldTypeName(*value.type())) + " value");
}

Result<Value> toShort(const FieldDef& field, double n) {
  // The first test also refuses NaN, which is unequal to itself. The range is tested before the
  // cast, because casting a double that does not fit is undefined: 12.0 gives 12, while 12.5 and
  // 40000 are refused.
  if (n != std::nearbyint(n) || n < std::numeric_limits<std::int16_t>::min() ||
      n > std::numeric_limits<std::int16_t>::max()) {
    return fail("The value " + Value::number(n).toText() + " does not fit the short field " +
                field.name + " (a whole number from -32768 to 32767)");
  }
  return Value::shortInt(static_cast<std::int16_t>(n));
}

Error unstorableDate(const FieldDef& field) {
  return fail("The date for field " + field.name + " lies outside the years 1 to 9999");
}

// For values read back from a table; wrongType is the counterpart for values about to be written.
Error damaged(const FieldDef& field) {
  return fail("The table holds a value in field " + field.name + " that is not a " +
              std::string(fieldTypeName(field.type)));
}

Result<Value> isoDate(std::string_view text, const FieldDef& field) {
  // The shape is tested before dateVal parses the text, so that only yyyy-mm-dd passes: "1/2/2024"
  // has eight characters and is refused here.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return damaged(field);
  auto day = dateVal(text, Date());
  if (!day) return damaged(field);
  return Value::date(*day);
}

}  // namespace

// Has three results: an error, an empty optional when the value can be stored as given, or the
// converted value. The empty case spares callers a copy of a value that needs no change.
Result<std::optional<Value>> conformChange(const FieldDef& field, const Value& value) {
  using Changed = Result<std::optional<Value>>;
  const auto asGiven = [] { return Changed(std::optional<Value>()); };
  // Blank fits every field type. It must be settled first, since the next line reads a type that a
  // blank does not have.
  if (value.isBlank()) return asGiven();
  const FieldType type = *value.type();
  // Comes before the type check, so broken text offered to a number field is reported as bad UTF-8
  // and not as the wrong type.
  if (value.text() && !isValidUtf8(*value.text())) {
    return fail("The text for field " + field.name + " is not valid UTF-8");
  }
  switch (field.type) {
    case FieldType::Alpha:
      if (type != FieldType::Alpha) return wrongType(field, value);
      // The limit is in characters, not bytes, so accented text is not cut short for its longer
      // encoding.
      if (characterCount(*value.text()) > static_cast<std::size_t>(field.size)) {
        return fail("The text is too long for field " + field.name + " (at most " +
                    std::to_string(field.size) + " characters)");
      }
      return asGiven();
    case FieldType::Memo:
      // Every memo is stored as the sanitizer leaves it.
      if (type != FieldType::Alpha && type != FieldType::Memo) return wrongType(field, value);
      // Returned as changed even if the sanitizer altered nothing; alpha text becomes a memo here
      // as well.
      return Changed(Value::memo(sanitizeMemoHtml(*value.text())));
    case FieldType::Number:
      // A short always fits a number, so it is widened without a check. The other direction goes
      // through toShort and can fail.
      if (type == FieldType::Short) return Changed(Value::number(*value.number()));
      return type == FieldType::Number ? asGiven() : Changed(wrongType(field, value));
    case FieldType::Short: {
      if (type == FieldType::Short) return asGiven();
      if (type != FieldType::Number) return wrongType(field, value);
      auto whole = toShort(field, *value.number());
      if (!whole) return whole.error();
      return Changed(std::move(*whole));
    }
    case FieldType::Date:
      if (type != FieldType::Date) return wrongType(field, value);
      if (!isStorable(*value.asDate())) return unstorableDate(field);
      return asGiven();
    case FieldType::Logical:
      return type == field.type ? asGiven() : Changed(wrongType(field, value));
  }
  // Reached only if the field's type is none of the listed values.
  return wrongType(field, value);
}

Result<Value> conform(const FieldDef& field, const Value& value) {
  auto changed = conformChange(field, value);
  if (!changed) return changed.error();
  // The first star opens the Result, the second the optional inside it. When there was no change,
  // the given value is copied instead.
  if (*changed) return std::move(**changed);
  return value;
}

// These types must suit what bindField writes and decode accepts: a date column is TEXT, and
// decode refuses a date that is not stored as text.
std::string_view sqlColumnType(FieldType type) {
  switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo:
    case FieldType::Date:
      return "TEXT";
    case FieldType::Number:
      return "REAL";
    case FieldType::Short:
    case FieldType::Logical:
      return "INTEGER";
  }
  return "TEXT";
}

std::string quotedName(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    out.push_back(c);
    // A quote inside a name is doubled, as SQL requires: a"b becomes "a""b". Otherwise it would
    // end the name early.
    if (c == '"') out.push_back('"');
  }
  out.push_back('"');
  return out;
}

// The column's type picks the binding, not the value's own, so the value should have passed
// conform for that field first. One of another type raises no error here: it is bound as the
// fallback, such as 0 or an empty text.
void bindField(sql::Statement& statement, int index, FieldType type, const Value& value) {
  if (value.isBlank()) {
    statement.bindNull(index);
    return;
  }
  switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo:
      statement.bindTextInPlace(index, value.text().value_or(""));
      break;
    case FieldType::Date:
      statement.bindText(index, formatDate(value.asDate().value_or(Date()), DateFormat::Iso));
      break;
    case FieldType::Number:
      statement.bindDouble(index, value.number().value_or(0));
      break;
    case FieldType::Short:
      statement.bindInt(index, value.shortInt().value_or(0));
      break;
    case FieldType::Logical:
      statement.bindInt(index, value.logical().value_or(false) ? 1 : 0);
      break;
  }
}

namespace {

// One SQL value, read from a statement's column or a function's argument.
class ColumnCell {
 public:
  // Holds a reference to the statement, so a cell must not outlive it. ArgumentCell offers the
  // same four readers, which is all that decode asks of its template argument.
  ColumnCell(const sql::Statement& statement, int column)
      : statement_(statement), column_(column) {}
  int kind() const { return statement_.columnType(column_); }
  std::string_view text() const { return statement_.columnText(column_); }
  double real() const { return statement_.columnDouble(column_); }
  std::int64_t integer() const { return statement_.columnInt(column_); }

 private:
  const sql::Statement& statement_;
  int column_;
};

class ArgumentCell {
 public:
  explicit ArgumentCell(sqlite3_value* value) : value_(value) {}
  int kind() const { return sqlite3_value_type(value_); }
  std::string_view text() const {
    // The text is asked for before its size: the call may convert the value to UTF-8, and only
    // then does the byte count belong to this text.
    const auto* bytes = sqlite3_value_text(value_);
    const auto size = static_cast<std::size_t>(sqlite3_value_bytes(value_));
    return bytes == nullptr ? std::string_view()
                            : std::string_view(reinterpret_cast<const char*>(bytes), size);
  }
  double real() const { return sqlite3_value_double(value_); }
  std::int64_t integer() const { return sqlite3_value_int64(value_); }

 private:
  sqlite3_value* value_;
};

template <class Cell>
Result<Value> decode(const Cell& cell, const FieldDef& field) {
  // Read once, before any content, because SQLite may convert a value when it is read as another
  // type, and its type is not reliable after that.
  const int kind = cell.kind();
  if (kind == SQLITE_NULL) return Value();
  const bool numeric = kind == SQLITE_INTEGER || kind == SQLITE_FLOAT;
  switch (field.type) {
    case FieldType::Alpha:
      // Alpha and memo take any kind that is not null, and SQLite gives a number as its text. The
      // view is copied into a string, as SQLite owns the bytes behind it.
      return Value::alpha(std::string(cell.text()));
    case FieldType::Memo:
      return Value::memo(std::string(cell.text()));
    case FieldType::Date:
      if (kind != SQLITE_TEXT) return damaged(field);
      return isoDate(cell.text(), field);
    case FieldType::Number:
      if (!numeric) return damaged(field);
      return Value::number(cell.real());
    case FieldType::Short:
      if (!numeric) return damaged(field);
      // Read as a double so that toShort can refuse a stored 12.5 or 70000; reading an integer
      // would cut off the fraction unnoticed.
      return toShort(field, cell.real());
    case FieldType::Logical:
      if (!numeric) return damaged(field);
      // Any whole number other than zero counts as true, though bindField writes only 0 and 1.
      return Value::logical(cell.integer() != 0);
  }
  return damaged(field);
}

}  // namespace

Result<Value> readField(const sql::Statement& statement, int column, const FieldDef& field) {
  return decode(ColumnCell(statement, column), field);
}

Result<Value> readArgument(sqlite3_value* argument, const FieldDef& field) {
  return decode(ArgumentCell(argument), field);
}

}  // namespace almanor::table
