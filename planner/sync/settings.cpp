#include "planner/sync/settings.h"

#include <memory>

#include "host/core/utf8.h"
#include "host/table/table.h"
#include "host/table/table_space.h"
#include "planner/sync/sync_tables.h"

namespace almanor::sync {
namespace {

enum Field : std::size_t { kServer, kUser, kCalendarToken, kCardsToken };

Field tokenField(Kind kind) {
  return kind == Kind::Calendar ? kCalendarToken : kCardsToken;
}

// SYNCVAR.DB and its one record (blank until something is set).
struct SettingsRecord {
  std::shared_ptr<table::Table> table;
  std::optional<table::RecordId> id;
  table::Record record;

  static Result<SettingsRecord> read(table::TableSpace& tables) {
    auto opened = openSyncTable(tables, kSettingsTable, settingsDefinition());
    if (!opened) return opened.error();
    SettingsRecord found{.table = *opened, .id = (*opened)->first(), .record = {}};
    if (!found.id) {
      found.record.resize(settingsDefinition().fields.size());
      return found;
    }
    auto record = found.table->read(*found.id);
    if (!record) return record.error();
    found.record = std::move(*record);
    return found;
  }

  std::string text(Field field) const {
    return std::string(record.at(field).text().value_or(""));
  }

  Status write() {
    if (id) return table->update(*id, record);
    auto added = table->insert(record);
    if (!added) return added.error();
    id = *added;
    return {};
  }
};

}  // namespace

Result<std::optional<ServerSettings>> readSettings(table::TableSpace& tables) {
  auto settings = SettingsRecord::read(tables);
  if (!settings) return settings.error();
  if (settings->record[kServer].isBlank()) return std::optional<ServerSettings>();
  return std::optional<ServerSettings>(
      ServerSettings{.server = settings->text(kServer), .user = settings->text(kUser)});
}

Status saveSettings(table::TableSpace& tables, const ServerSettings& settings) {
  if (settings.server.empty()) return fail("The server's address is empty");
  for (const std::string* text : {&settings.server, &settings.user}) {
    if (characterCount(*text) > static_cast<std::size_t>(kTextSize)) {
      return fail("The server's address and the user name hold at most " +
                  std::to_string(kTextSize) + " characters each");
    }
  }
  auto held = readSettings(tables);
  if (!held) return held.error();
  if (*held == settings) return {};
  // The items and tokens of another server mean nothing to this one.
  if (Status forgotten = forgetSettings(tables); !forgotten) return forgotten;
  auto record = SettingsRecord::read(tables);
  if (!record) return record.error();
  record->record[kServer] = Value::alpha(settings.server);
  record->record[kUser] = Value::alpha(settings.user);
  return record->write();
}

// The tokens go first: a state kept without its tokens only costs the next
// sync a whole listing, where tokens kept without the state would hide the
// server's older items.
Status forgetSettings(table::TableSpace& tables) {
  auto record = SettingsRecord::read(tables);
  if (!record) return record.error();
  if (record->id) {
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

Status saveSyncToken(table::TableSpace& tables, Kind kind, const std::string& token) {
  auto record = SettingsRecord::read(tables);
  if (!record) return record.error();
  const bool fits = characterCount(token) <= static_cast<std::size_t>(kTextSize);
  record->record[tokenField(kind)] = Value::alpha(fits ? token : std::string());
  return record->write();
}

}  // namespace almanor::sync
