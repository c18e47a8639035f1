#include "host/table/record_changes.h"

#include <algorithm>

namespace almanor::table {
namespace {

// Values of one field that a user would tell apart: equal values of another
// type (a short for a number) count as a change too.
bool differ(const Value& a, const Value& b) {
  return !(a == b) || a.type() != b.type();
}

bool differ(const Record& a, const Record& b) {
  if (a.size() != b.size()) return true;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (differ(a[i], b[i])) return true;
  }
  return false;
}

}  // namespace

Record mergeChanges(const Record& read, const Record& edited, const Record& stored) {
  Record merged = stored;
  const std::size_t n = std::min({read.size(), edited.size(), merged.size()});
  for (std::size_t i = 0; i < n; ++i) {
    if (differ(edited[i], read[i])) merged[i] = edited[i];
  }
  return merged;
}

Result<Record> writeChanges(Table& table, RecordId id, const Record& read, const Record& edited) {
  auto stored = table.read(id);
  if (!stored) return stored.error();
  Record merged = mergeChanges(read, edited, *stored);
  if (!differ(merged, *stored)) return merged;
  if (Status written = table.update(id, merged); !written) return written.error();
  return merged;
}

}  // namespace almanor::table
