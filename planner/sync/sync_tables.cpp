/*
 * Creates the table if it is absent, opens it and compares its stored definition with the
 * caller's, handing back the error of the first step that fails.
 */
#include "planner/sync/sync_tables.h"

#include <string>

#include "host/table/table.h"
#include "host/table/table_space.h"

namespace almanor::sync {
Result<std::shared_ptr<table::Table>> openSyncTable(table::TableSpace& tables,
                                                    std::string_view file,
                                                    const table::TableDef& definition) {
  if (!tables.exists(file)) {
    if (Status made = tables.create(file, definition); !made) return made.error();
  }
  auto opened = tables.open(file);
  if (!opened) return opened.error();
  // Runs for a table just created too, so its definition must read back equal to the one passed
  // in.
  if ((*opened)->definition() != definition) {
    return fail("The table " + std::string(file) + " is not the sync's: its fields differ");
  }
  return opened;
}

}  // namespace almanor::sync
