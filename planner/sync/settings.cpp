/*
 * Keeps the server's address, the user name and both sync tokens in the single record of one
 * table. The calls that use it read the record afresh through `SettingsRecord::read`, and those
 * that change it set fields by position and write it back. `saveSettings` compares addresses in
 * their normal form and, when the server or user differs, runs `forgetSettings` before it stores
 * the new ones, so that old tokens and item states are gone first.
 */
#include "planner/sync/settings.h"

#include <algorithm>
#include <memory>

#include "host/core/utf8.h"
#include "host/table/table.h"
#include "host/table/table_space.h"
#include "planner/sync/sync_tables.h"

namespace almanor::sync {
namespace {

// These are positions in the record, so their order must match the fields of
// `syncSettingsDefinition()`.
enum Field : std::size_t { kServer, kUser, kCalendarToken, kCardsToken };

// Each collection has a token field of its own, so saving one leaves the other as it was.
Field tokenField(Kind kind) {
  return kind == Kind::Calendar ? kCalendarToken : kCardsToken;
}

// SYNCVAR.DB and its one record (blank until something is set).
struct SettingsRecord {
  std::shared_ptr<table::Table> table;
  std::optional<table::RecordId> id;
  table::Record record;

  static Result<SettingsRecord> read(table::TableSpace& tables) {
    auto opened =
        openSyncTable(tables, tables::kSyncSettingsTable, tables::syncSettingsDefinition());
    if (!opened) return opened.error();
    SettingsRecord found{.table = *opened, .id = (*opened)->first(), .record = {}};
    if (!found.id) {
      // Sized to the definition, so that fields can be set by position before anything is stored.
      // `id` stays empty, which tells `write` to insert.
      found.record.resize(tables::syncSettingsDefinition().fields.size());
      return found;
    }
    auto record = found.table->read(*found.id);
    if (!record) return record.error();
    found.record = std::move(*record);
    return found;
  }

  std::string text(Field field) const { return std::string(record.at(field).text().value_or("")); }

  // The first write inserts and keeps the new id, so that a second write through the same object
  // updates that record and does not add another.
  Status write() {
    if (id) return table->update(*id, record);
    auto added = table->insert(record);
    if (!added) return added.error();
    id = *added;
    return {};
  }
};

// Changes only A to Z, whatever the locale, so the bytes of UTF-8 characters pass through
// unharmed.
std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

std::string normalServerUrl(std::string_view url) {
  const std::size_t schemeEnd = url.find("://");
  // Text without a scheme comes back as given, with not even its case changed.
  if (schemeEnd == std::string_view::npos) return std::string(url);
  const std::string scheme = lowerCase(url.substr(0, schemeEnd));
  const std::size_t hostStart = schemeEnd + 3;
  // Without a path, query or fragment the search finds nothing, and `min` turns that into the end
  // of the text.
  const std::size_t pathStart = std::min(url.find_first_of("/?#", hostStart), url.size());
  std::string_view authority = url.substr(hostStart, pathStart - hostStart);
  // A user name in the address keeps its case; the host does not.
  const std::size_t at = authority.rfind('@');
  // Split after the last '@', which stays with the user name, so the parts join again below
  // without adding one.
  const std::string_view userInfo =
      at == std::string_view::npos ? std::string_view() : authority.substr(0, at + 1);
  std::string host = lowerCase(authority.substr(userInfo.size()));
  // The port goes only with its own scheme: under http "HOST:80" becomes "host", while "HOST:8080"
  // keeps its port, as does ":80" under https.
  const std::string_view defaultPort = scheme == "https" ? ":443" : scheme == "http" ? ":80" : "";
  if (!defaultPort.empty() && host.ends_with(defaultPort) &&
      host.find(']', host.size() - defaultPort.size()) == std::string::npos) {
    host.resize(host.size() - defaultPort.size());
  }
  std::string rest(url.substr(pathStart));
  // A query right after the host gets the root before it: "?a=1" becomes "/?a=1".
  if (rest.empty() || rest.front() != '/') rest.insert(0, "/");
  return scheme + "://" + std::string(userInfo) + host + rest;
}

Result<std::optional<ServerSettings>> readSettings(table::TableSpace& tables) {
  auto settings = SettingsRecord::read(tables);
  if (!settings) return settings.error();
  // The server field alone decides: a record that holds only a token still counts as no server
  // set.
  if (settings->record[kServer].isBlank()) return std::optional<ServerSettings>();
  return std::optional<ServerSettings>(
      ServerSettings{.server = settings->text(kServer), .user = settings->text(kUser)});
}

Status saveSettings(table::TableSpace& tables, const ServerSettings& settings) {
  if (settings.server.empty()) return fail("The server's address is empty");
  const ServerSettings normal{.server = normalServerUrl(settings.server), .user = settings.user};
  // Measured after the address is made normal, since an added "/" can make it longer, and in
  // characters, not bytes. It comes before anything is forgotten, so a refused address leaves the
  // old settings whole.
  for (const std::string* text : {&normal.server, &normal.user}) {
    if (characterCount(*text) > static_cast<std::size_t>(tables::kSyncTextSize)) {
      return fail("The server's address and the user name hold at most " +
                  std::to_string(tables::kSyncTextSize) + " characters each");
    }
  }
  auto held = readSettings(tables);
  if (!held) return held.error();
  // The stored address is made normal as well, so a different spelling of the same server is no
  // change and the tokens and item states survive.
  if (*held && (*held)->user == normal.user && normalServerUrl((*held)->server) == normal.server) {
    return {};
  }
  // The items and tokens of another server mean nothing to this one.
  if (Status forgotten = forgetSettings(tables); !forgotten) return forgotten;
  // Read only after the forgetting, so the record starts blank: `write` inserts it, and both
  // tokens are empty.
  auto record = SettingsRecord::read(tables);
  if (!record) return record.error();
  record->record[kServer] = Value::alpha(normal.server);
  record->record[kUser] = Value::alpha(normal.user);
  return record->write();
}

// The tokens go first: a state kept without its tokens only costs the next
// sync a whole listing, where tokens kept without the state would hide the
// server's older items.
Status forgetSettings(table::TableSpace& tables) {
  auto record = SettingsRecord::read(tables);
  if (!record) return record.error();
  if (record->id) {
    // Clears the table whole, so the server and user go along with the tokens.
    if (Status cleared = record->table->clear(); !cleared) return cleared;
  }
  auto state = SyncState::open(tables);
  if (!state) return state.error();
  return state->clear();
}

Result<std::string> syncToken(table::TableSpace& tables, Kind kind) {
  auto record = SettingsRecord::read(tables);
  if (!record) return record.error();
  return record->text(tokenField(kind));
}

// A token too long for the field is replaced by an empty text and not just skipped, which would
// leave the previous token in force.
Status saveSyncToken(table::TableSpace& tables, Kind kind, const std::string& token) {
  auto record = SettingsRecord::read(tables);
  if (!record) return record.error();
  const bool fits = characterCount(token) <= static_cast<std::size_t>(tables::kSyncTextSize);
  record->record[tokenField(kind)] = Value::alpha(fits ? token : std::string());
  return record->write();
}

}  // namespace almanor::sync
