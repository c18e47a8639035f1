#pragma once
// The sync's own tables in the data folder, made on first use and never
// rebuilt: SYNC.DB, one record per item synced (which collection, the local
// UID, where the server keeps it, the version it holds and a digest of the
// record as last synced), and SYNCVAR.DB, one record: the server, the user
// name and each collection's sync token. Every write is a durable
// transaction of its own unless a write batch gathers them.

#include <memory>
#include <string_view>

#include "host/core/result.h"
#include "host/table/table_def.h"

namespace almanor::table {
class Table;
class TableSpace;
}  // namespace almanor::table

namespace almanor::sync {

inline constexpr std::string_view kStateTable = "SYNC.DB";
inline constexpr std::string_view kSettingsTable = "SYNCVAR.DB";
// The longest text a field of these tables holds: hrefs, entity tags,
// tokens, the server's address and the user name.
inline constexpr int kTextSize = 255;

const table::TableDef& stateDefinition();
const table::TableDef& settingsDefinition();

// The table, made empty when the folder lacks it. A table of that name with
// another definition is refused, never rewritten.
Result<std::shared_ptr<table::Table>> openSyncTable(table::TableSpace& tables,
                                                    std::string_view file,
                                                    const table::TableDef& definition);

}  // namespace almanor::sync
