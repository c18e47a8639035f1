/*
 * Describes the sync's two tables as static definitions, each built on its first call and shared
 * by reference afterwards.
 */
#include "planner/tables/sync_definitions.h"

#include <string>

namespace almanor::tables {
namespace {

table::FieldDef text(std::string name, bool required = false) {
  return {std::move(name), FieldType::Alpha, kSyncTextSize, required};
}

}  // namespace

const table::TableDef& syncStateDefinition() {
  // The closing 2 makes the first two fields, Collection and UID, the key, so both must stay in
  // front and are required.
  static const table::TableDef def{{{"Collection", FieldType::Alpha, 8, true},
                                    text("UID", true),
                                    text("Href", true),
                                    text("ETag"),
                                    {"Digest", FieldType::Alpha, 80, false},
                                    {"Occurrence", FieldType::Logical, 0, false}},
                                   2};
  return def;
}

const table::TableDef& syncSettingsDefinition() {
  // The closing 0 means no key.
  static const table::TableDef def{
      {text("Server"), text("User"), text("CalendarToken"), text("CardsToken")}, 0};
  return def;
}

}  // namespace almanor::tables
