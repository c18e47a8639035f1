#pragma once
// What the last sync knew of each item, in SYNC.DB: per collection and
// local UID, the item's href, the version (ETag) the server held after the
// last exchange, and a digest of the record's content as it was then.
// Found by UID (a record of the tables) and by href (what the server names).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/result.h"
#include "host/table/table.h"

namespace almanor::table {
class TableSpace;
}

namespace almanor::sync {

// The two collections a sync keeps level: appointments and to-do items with
// the calendar, cards with the address book.
enum class Kind { Calendar, Cards };

struct ItemState {
  Kind kind = Kind::Calendar;
  std::string uid;
  std::string href;
  std::string etag;
  std::string digest;
  // Made from a recurring event of the server: the server's alone.
  bool occurrence = false;
};

class SyncState {
 public:
  // SYNC.DB, made on first use.
  static Result<SyncState> open(table::TableSpace& tables);

  std::optional<ItemState> find(Kind kind, std::string_view uid) const;
  // Every item the server keeps at `href` (the occurrences of one recurring
  // event share it).
  std::vector<ItemState> atHref(Kind kind, std::string_view href) const;
  // Each item of the collection in UID order; the visit may write or erase
  // the item it is given, and a failing visit stops the walk.
  Status forEach(Kind kind, const std::function<Status(const ItemState&)>& visit) const;

  // The items of both collections in the byte order of their UIDs, one at a
  // time (each read with `at`): a pass beside the tables' own UID order.
  Result<table::SortedWalk> walkByUid() const;
  std::optional<ItemState> at(table::RecordId id) const;

  // Adds or replaces the item's state.
  Status write(const ItemState& state);
  Status erase(Kind kind, std::string_view uid);
  Status clear();

  // For a write batch that gathers many writes.
  const std::shared_ptr<table::Table>& table() const { return table_; }

 private:
  explicit SyncState(std::shared_ptr<table::Table> table) : table_(std::move(table)) {}
  std::optional<table::RecordId> idOf(Kind kind, std::string_view uid) const;

  std::shared_ptr<table::Table> table_;
};

}  // namespace almanor::sync
