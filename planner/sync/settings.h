#pragma once
// The server a data folder syncs with, kept in SYNCVAR.DB beside each
// collection's sync token: the server's address and the user name, never a
// password (that belongs in the system's keyring).

#include <optional>
#include <string>
#include <string_view>

#include "host/core/result.h"
#include "planner/sync/sync_state.h"

namespace almanor::table {
class TableSpace;
}

namespace almanor::sync {

struct ServerSettings {
  std::string server;  // the URL the collections are found from
  std::string user;
  bool operator==(const ServerSettings&) const = default;
};

// The address as kept, so that two spellings of one server are one: the
// scheme and host in lower case, without the scheme's default port, a
// bare host with its root "/". Path and query stay as given.
std::string normalServerUrl(std::string_view url);

// Nothing when no server is set.
Result<std::optional<ServerSettings>> readSettings(table::TableSpace& tables);
// Sets the server, its address made normal. Another server or user than the one set before starts
// over: what the sync knew of the old one's items and its tokens is
// forgotten (the records stay), so the next sync lists everything.
Status saveSettings(table::TableSpace& tables, const ServerSettings& settings);
// Forgets the server, its tokens and what the sync knew of its items; the
// records stay.
Status forgetSettings(table::TableSpace& tables);

// The token the collection gave at the end of the last whole sync; "" when
// none.
Result<std::string> syncToken(table::TableSpace& tables, Kind kind);
// Tokens longer than a field holds are not kept: the next sync then lists
// the whole collection.
Status saveSyncToken(table::TableSpace& tables, Kind kind, const std::string& token);

}  // namespace almanor::sync
