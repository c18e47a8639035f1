#pragma once
// The definitions of the sync's two tables, which the sync makes on first
// use and the data check reads: SYNC.DB, one record per item synced (the
// collection, the record's UID, where the server keeps the item, the
// version it holds, a digest of the record as last synced, whether it is an
// occurrence of a recurring event), keyed by collection and UID; and
// SYNCVAR.DB, at most one record: the server, the user name and each
// collection's sync token.

#include <string_view>

#include "host/table/table_def.h"

namespace almanor::tables {

inline constexpr std::string_view kSyncStateTable = "SYNC.DB";
inline constexpr std::string_view kSyncSettingsTable = "SYNCVAR.DB";
// The longest text a field of these tables holds: hrefs, entity tags,
// tokens, the server's address and the user name.
inline constexpr int kSyncTextSize = 255;
// What SYNC.DB's Collection field holds.
inline constexpr std::string_view kCalendarCollection = "calendar";
inline constexpr std::string_view kCardsCollection = "cards";

const table::TableDef& syncStateDefinition();
const table::TableDef& syncSettingsDefinition();

}  // namespace almanor::tables
