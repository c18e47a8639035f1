#pragma once
// A digest of what a record says to other programs: every field but its
// TaskNo (a number of this folder's own), its UID (what names it) and its
// Modified time (whole seconds, so an edit in the second of a sync would
// hide behind it). Two records with the same content have the same digest.

#include <string>
#include <string_view>

#include "host/table/table_def.h"

namespace almanor::sync {

// 64-bit FNV-1a over each field's type and text, as 16 hex digits.
std::string contentDigest(const table::Record& record, const table::TableDef& def);
// The same digest of a text.
std::string textDigest(std::string_view text);

}  // namespace almanor::sync
