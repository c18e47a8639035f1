#include "host/table/table_writer.h"

#include "host/table/table.h"
#include "host/table/table_space.h"

namespace almanor::table {

Status writeNewTable(TableSpace& space, std::string_view fileName, const TableDef& definition,
                     const std::vector<Record>& records) {
  if (space.exists(fileName)) {
    if (Status removed = space.remove(fileName); !removed) return removed;
  }
  if (Status made = space.create(fileName, definition); !made) return made;
  space.markRebuilt(fileName);
  auto table = space.open(fileName);
  if (!table) return table.error();
  return (*table)->insertAll(records);
}

}  // namespace almanor::table
