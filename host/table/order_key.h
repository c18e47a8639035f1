#pragma once
// Byte strings whose plain byte order (memcmp) is the order of records.
//
// Keyed tables: the key fields encoded one after the other. A blank field
// is the single byte 0x00. An alpha field is its text folded to lower case
// (ASCII letters), a 0x00 or 0x01 byte inside written 0x01 0x01 or 0x01
// 0x02, ended by 0x00; then one bit for each ASCII letter of the text, 0 for
// upper case and 1 for lower, first letter in the highest bit, packed into
// bytes. Two texts that fold alike have the same letters, so their bits
// break the tie exactly as their bytes do. Every other value is 0x01 and
// the value: a date as three big-endian bytes counting days from the first
// storable day, a number as its eight IEEE bytes made to sort (sign bit
// flipped, negative numbers inverted), a short as two bytes with the sign
// bit flipped, a logical as one byte. Stored files depend on this encoding:
// it never changes within a format.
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

// The position of a record appended after `last` (nothing: the table is empty).
std::string positionAfter(std::optional<std::string_view> last);
// A position strictly between `before` ("" for the start) and `after`
// (nothing for the end).
std::string positionBetween(std::string_view before, std::optional<std::string_view> after);

}  // namespace almanor::table
