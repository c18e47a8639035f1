/*
 * Finds what changed here since the last sync by merging walks sorted by UID, one over each table
 * and one over the kept state. A record without state, or whose digest differs from the kept one,
 * counts as changed; state without a record counts as removed. The merge needs the walks to yield
 * UIDs in the order std::string's < gives.
 */
#include "planner/sync/local_changes.h"

#include <optional>
#include <string>

#include "planner/tables/identity.h"

namespace almanor::sync {
namespace {

// A sorted walk with the item it stands on.
struct Walk {
  table::SortedWalk walk;
  std::optional<std::pair<table::RecordId, std::string>> head = {};

  void step() {
    const auto next = walk.next();
    head.reset();
    if (next) head.emplace(next->first, std::string(next->second.text().value_or("")));
  }
};

Result<Walk> walkOf(Result<table::SortedWalk> sorted) {
  if (!sorted) return sorted.error();
  Walk walk{std::move(*sorted)};
  walk.step();
  return walk;
}

}  // namespace

Result<LocalChanges> findLocalChanges(const LocalSide& side, const SyncState& state) {
  std::vector<Walk> records;
  for (const std::string_view file : side.files()) {
    const table::Table& t = *side.table(file);
    auto walk = walkOf(t.walkSorted(*t.definition().fieldIndex(tables::kUidField)));
    if (!walk) return walk.error();
    records.push_back(std::move(*walk));
  }
  auto items = walkOf(state.walkByUid());
  if (!items) return items.error();
  // The state of the item the walk stands on, when it is of this collection.
  const auto item = [&]() -> std::optional<ItemState> {
    std::optional<ItemState> found = state.at(items->head->first);
    return found && found->kind == side.kind() ? found : std::nullopt;
  };

  LocalChanges changes;
  // With records b, d and items a, b, c of this kind: a is removed, b is compared by digest, c is
  // removed, d is new.
  for (;;) {
    // The record of the lowest UID among the tables.
    Walk* lowest = nullptr;
    for (Walk& walk : records) {
      if (walk.head && (!lowest || walk.head->second < lowest->head->second)) lowest = &walk;
    }
    // Items before it are no record's.
    while (items->head && (!lowest || items->head->second < lowest->head->second)) {
      if (auto gone = item()) changes.removed.push_back(std::move(*gone));
      items->step();
    }
    if (!lowest) break;
    // Refers into the walk's head, so lowest->step() must stay the last use of this round.
    const std::string& uid = lowest->head->second;
    std::optional<ItemState> known;
    while (items->head && items->head->second == uid) {
      if (auto found = item()) known = std::move(found);
      items->step();
    }
    const std::size_t place = static_cast<std::size_t>(lowest - records.data());
    const std::string_view file = side.files()[place];
    const table::RecordId id = lowest->head->first;
    if (!uid.empty() && !isOccurrenceUid(uid) && !(known && known->occurrence)) {
      bool changed = !known;
      if (known) {
        auto record = side.table(file)->read(id);
        if (!record) return record.error();
        changed = known->digest != LocalSide::digest(file, *record);
      }
      if (changed) changes.changed.emplace_back(place, id);
    }
    lowest->step();
  }
  // A failed walk ends just like a finished one, with an empty head. Without this check, the items
  // of the records it never reached would be returned as removed, and push would delete them on
  // the server.
  for (const Walk& walk : records) {
    if (!walk.walk.status()) return walk.walk.status().error();
  }
  if (!items->walk.status()) return items->walk.status().error();
  return changes;
}

}  // namespace almanor::sync
