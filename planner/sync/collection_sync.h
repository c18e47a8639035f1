#pragma once
// One collection of the server brought level with the planner's tables.
// First the server's changes come in (pull): an item whose record did not
// change here since the last sync replaces it; one changed on both sides
// to different contents keeps the server's version in the record and the
// local one as a "(conflict)" copy; an item the server removed takes its
// record along only when that record did not change here. Then the local
// changes go out (push), each PUT over the version last seen, and records
// removed here are removed there. The state of an item is written after
// the server call that changed it succeeded, so a run broken at any point
// is completed by the next one.

#include <chrono>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/core/result.h"
#include "host/dav/collection.h"
#include "planner/exchange/recurrence.h"
#include "planner/sync/local_side.h"
#include "planner/sync/summary.h"
#include "planner/sync/sync_state.h"

namespace almanor::table {
class TableSpace;
}

namespace almanor::sync {

struct RunContext {
  table::TableSpace& tables;
  SyncState& state;
  exchange::DateRange range;     // the days a recurring event's occurrences are made for
  std::chrono::sys_seconds now;  // the DTSTAMP of what is sent
  Summary& summary;
};

class CollectionSync {
 public:
  static Result<CollectionSync> open(const RunContext& context, dav::Collection& collection,
                                     Kind kind);

  // The server's changes since the token the last whole run kept, stored
  // in one write batch per table, then their state in one. The token to
  // keep once the whole run has succeeded.
  Result<std::string> pull();
  // Every record changed or removed here since the last sync, sent.
  Status push();

 private:
  // What handling the server's items does to the state, written once the
  // tables hold their records: removals first.
  struct StateChanges {
    std::vector<std::string> erased;  // UIDs
    std::vector<ItemState> written;
    // Items the tables refused (a card's alias another card holds), each
    // with why: tried once more after the removals, which may free the key.
    std::vector<std::pair<dav::Item, std::string>> notStored = {};
  };
  // The hrefs the server's changes say it still holds: all listed of a
  // whole listing, all but those removed otherwise.
  struct Listing {
    bool whole = false;
    std::unordered_set<std::string> listed;
    std::unordered_set<std::string> removed;
    bool holds(const std::string& href) const {
      return whole ? listed.contains(href) : !removed.contains(href);
    }
  };
  // A write the server refused: it holds another version than the one named.
  struct Refused {
    std::string uid;
    std::string href;
  };

  CollectionSync(const RunContext& context, dav::Collection& collection, LocalSide side)
      : context_(context), collection_(collection), side_(std::move(side)) {}

  Status unlisted(StateChanges& changes);
  Status receive(const dav::Item& item, StateChanges& changes);
  Status retryNotStored(StateChanges& changes);
  Status storeReceived(const dav::Item& item, const ServerEntry& entry, StateChanges& changes);
  Status replaced(const ItemState& known, StateChanges& changes);
  Status removedOnServer(const ItemState& known, StateChanges& changes);
  Status removeLocal(const LocalRecord& local);
  Status keepCopy(const LocalRecord& local);
  Status record(const StateChanges& changes);

  Status send(const LocalRecord& local, const std::string& uid,
              const std::optional<ItemState>& known, std::vector<Refused>& refused);
  Status sendRecord(const std::string& uid, std::vector<Refused>& refused);
  Status settle(const Refused& refusal);
  Status removeOnServer(const ItemState& known);
  std::string newHref(const std::string& uid) const;
  void skip(std::string note);

  RunContext context_;
  dav::Collection& collection_;
  LocalSide side_;
  bool heldElsewhere(const std::string& uid, const std::string& href) const;

  // The UIDs this pull stored, each with its href, which a removal of their
  // old href must not take.
  std::unordered_map<std::string, std::string> received_;
  Listing listing_;
  // The conflict copies made while settling refused writes, sent after them.
  std::vector<std::string> copies_;
};

}  // namespace almanor::sync
