#include "host/table/table_writer.h"

#include <optional>

#include "host/table/table.h"
#include "host/table/table_space.h"

namespace almanor::table {
namespace {

// A closed table of `definition` refilled where it stands, in one
// transaction: no file is removed, made and closed again. Nothing when the
// table is open elsewhere, does not open or has other fields.
std::optional<Status> refillInPlace(TableSpace& space, std::string_view fileName,
                                    const TableDef& definition,
                                    const std::vector<Record>& records) {
  auto kept = space.open(fileName);
  // The space keeps no hold of its own: any other holder counts.
  if (!kept || kept->use_count() != 1 || !((*kept)->definition() == definition))
    return std::nullopt;
  return (*kept)->replaceAll(records, "");
}

}  // namespace

Status writeNewTable(TableSpace& space, std::string_view fileName, const TableDef& definition,
                     const std::vector<Record>& records) {
  space.markRebuilt(fileName);
  if (space.exists(fileName)) {
    if (auto refilled = refillInPlace(space, fileName, definition, records)) return *refilled;
    if (Status removed = space.remove(fileName); !removed) return removed;
  }
  if (Status made = space.create(fileName, definition); !made) return made;
  auto table = space.open(fileName);
  if (!table) return table.error();
  return (*table)->insertAll(records);
}

}  // namespace almanor::table
