#include "planner/sync/sync_tables.h"

#include <string>

#include "host/table/table.h"
#include "host/table/table_space.h"

namespace almanor::sync {
namespace {

table::FieldDef text(std::string name, bool required = false) {
  return {std::move(name), FieldType::Alpha, kTextSize, required};
}

}  // namespace

const table::TableDef& stateDefinition() {
  static const table::TableDef def{{{"Collection", FieldType::Alpha, 8, true},
                                    text("UID", true),
                                    text("Href", true),
                                    text("ETag"),
                                    {"Digest", FieldType::Alpha, 80, false},
                                    {"Occurrence", FieldType::Logical, 0, false}},
                                   2};
  return def;
}

const table::TableDef& settingsDefinition() {
  static const table::TableDef def{
      {text("Server"), text("User"), text("CalendarToken"), text("CardsToken")}, 0};
  return def;
}

Result<std::shared_ptr<table::Table>> openSyncTable(table::TableSpace& tables,
                                                    std::string_view file,
                                                    const table::TableDef& definition) {
  if (!tables.exists(file)) {
    if (Status made = tables.create(file, definition); !made) return made.error();
  }
  auto opened = tables.open(file);
  if (!opened) return opened.error();
  if ((*opened)->definition() != definition) {
    return fail("The table " + std::string(file) + " is not the sync's: its fields differ");
  }
  return opened;
}

}  // namespace almanor::sync
