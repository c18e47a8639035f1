#pragma once
// UIDs for records a file names by nothing the UID field can hold: a record
// without a UID is named by a digest of what the file says of it, one whose
// UID is longer than the field by a digest of that UID. Both are stable, so
// that importing the same file again finds the same records, and both begin
// with a prefix of our own, which no UUID does.

#include <string>
#include <string_view>

#include "host/table/table_def.h"

namespace almanor::exchange {

inline constexpr std::string_view kContentUidPrefix = "almanor-content-";
inline constexpr std::string_view kLongUidPrefix = "almanor-uid-";

// SHA-256 of the bytes, as 64 lower-case hex digits.
std::string sha256Hex(std::string_view bytes);

// The UID of a record read without one: a digest of every field but its
// TaskNo, UID and Modified, each by its type and text.
std::string contentUid(const table::Record& record, const table::TableDef& def);

// `uid` followed by `suffix` when that fits the UID field, else the digest
// of `uid` followed by `suffix`.
std::string fittingUid(std::string_view uid, std::string_view suffix);

}  // namespace almanor::exchange
