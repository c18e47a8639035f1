#pragma once
// Byte strings whose plain byte order (memcmp) is the order of records.
//
// Keyed tables: the key fields encoded one after the other. Each field is
// 0x00 when blank, else 0x01 and its value: alpha text folded to lower case
// (ASCII letters), then the exact text, each ended by 0x00 0x01 (a 0x00
// byte inside is written 0x00 0xFF); dates, numbers and shorts as
// big-endian integers with the sign bit flipped (negative numbers inverted);
// logicals as one byte.
//
// Unkeyed tables: positions, fractional byte strings. Appending adds a fixed
// step to the leading eight bytes; inserting between two records takes a
// string strictly between their positions, so no other record moves.

#include <optional>
#include <string>
#include <string_view>

#include "host/table/table_def.h"

namespace almanor::table {

// The encoding of one value of a field of `type`.
std::string fieldKey(FieldType type, const Value& value);
// The key of a record of a keyed table.
std::string recordKey(const TableDef& definition, const Record& record);

// The position of a record appended after `last` (nothing: the table is empty).
std::string positionAfter(std::optional<std::string_view> last);
// A position strictly between `before` ("" for the start) and `after`
// (nothing for the end).
std::string positionBetween(std::string_view before, std::optional<std::string_view> after);

}  // namespace almanor::table
