/*
 * Keeps one record per item, named by its collection and UID, and turns records into `ItemState`
 * and back through `stateOf` and `recordOf`. Lookups by UID or href go through indexes that `open`
 * sets up, while `forEach` follows the table's own order. `write` and `erase` both find their
 * record through `idOf`, so they agree on what counts as the same item.
 */
#include "planner/sync/sync_state.h"

#include "host/table/table_space.h"
#include "planner/sync/sync_tables.h"

namespace almanor::sync {
namespace {

// Positions in the record: `recordOf` lists its values in this order, and the table's definition
// must have it too.
enum Field : std::size_t { kCollection, kUid, kHref, kEtag, kDigest, kOccurrence };

Value kindValue(Kind kind) {
  return Value::alpha(
      std::string(kind == Kind::Calendar ? tables::kCalendarCollection : tables::kCardsCollection));
}

std::string textAt(const table::Record& record, Field field) {
  return std::string(record.at(field).text().value_or(""));
}

// Any collection text other than that of the cards reads as the calendar, and a blank occurrence
// mark as false.
ItemState stateOf(const table::Record& record) {
  return {.kind = textAt(record, kCollection) == tables::kCardsCollection ? Kind::Cards
                                                                          : Kind::Calendar,
          .uid = textAt(record, kUid),
          .href = textAt(record, kHref),
          .etag = textAt(record, kEtag),
          .digest = textAt(record, kDigest),
          .occurrence = record.at(kOccurrence).logical().value_or(false)};
}

table::Record recordOf(const ItemState& state) {
  return {kindValue(state.kind),    Value::alpha(state.uid),    Value::alpha(state.href),
          Value::alpha(state.etag), Value::alpha(state.digest), Value::logical(state.occurrence)};
}

}  // namespace

Result<SyncState> SyncState::open(table::TableSpace& tables) {
  auto opened = openSyncTable(tables, tables::kSyncStateTable, tables::syncStateDefinition());
  if (!opened) return opened.error();
  // Asked for on each open, as `find`, `atHref` and `walkByUid` search by these two fields.
  for (const Field field : {kUid, kHref}) {
    if (Status indexed = (*opened)->addIndex(field); !indexed) return indexed.error();
  }
  return SyncState(std::move(*opened));
}

std::optional<table::RecordId> SyncState::idOf(Kind kind, std::string_view uid) const {
  const Value wanted = Value::alpha(std::string(uid));
  const Value collection = kindValue(kind);
  // Both collections share the table, so one UID may stand in each: the search goes on from every
  // hit until the collection matches. Records that cannot be read are passed over.
  for (auto id = table_->find(kUid, wanted); id; id = table_->find(kUid, wanted, id)) {
    auto record = table_->read(*id);
    if (record && (*record)[kCollection].text() == collection.text()) return id;
  }
  return std::nullopt;
}

std::optional<ItemState> SyncState::find(Kind kind, std::string_view uid) const {
  const auto id = idOf(kind, uid);
  return id ? at(*id) : std::nullopt;
}

Result<table::SortedWalk> SyncState::walkByUid() const {
  return table_->walkSorted(kUid);
}

std::optional<ItemState> SyncState::at(table::RecordId id) const {
  auto record = table_->read(id);
  // A failed read gives nothing, so callers cannot tell it from a missing record.
  if (!record) return std::nullopt;
  return stateOf(*record);
}

std::vector<ItemState> SyncState::atHref(Kind kind, std::string_view href) const {
  std::vector<ItemState> found;
  const Value wanted = Value::alpha(std::string(href));
  for (auto id = table_->find(kHref, wanted); id; id = table_->find(kHref, wanted, id)) {
    auto record = table_->read(*id);
    // An unreadable record is left out without an error, so the list may be shorter than what the
    // table holds for the href.
    if (!record) continue;
    ItemState state = stateOf(*record);
    if (state.kind == kind) found.push_back(std::move(state));
  }
  return found;
}

Status SyncState::forEach(Kind kind, const std::function<Status(const ItemState&)>& visit) const {
  const Value collection = kindValue(kind);
  // The table's order groups records by collection: the walk starts at the first record of this
  // one and ends at the first of another. Unlike the lookups, it reports a failed read as an
  // error.
  for (auto id = table_->seekAtOrAfter(collection); id;) {
    auto record = table_->read(*id);
    if (!record) return record.error();
    if ((*record)[kCollection].text() != collection.text()) break;
    // Taken before the visit, which may erase the current record; there would then be no place to
    // step on from.
    const auto following = table_->next(*id);
    if (Status visited = visit(stateOf(*record)); !visited) return visited;
    id = following;
  }
  return {};
}

Status SyncState::write(const ItemState& state) {
  // An item already known is overwritten in its own record, so writing twice leaves one state and
  // not two.
  if (const auto id = idOf(state.kind, state.uid)) return table_->update(*id, recordOf(state));
  auto added = table_->insert(recordOf(state));
  if (!added) return added.error();
  return {};
}

Status SyncState::erase(Kind kind, std::string_view uid) {
  const auto id = idOf(kind, uid);
  // Erasing an item that is not there counts as success.
  return id ? table_->remove(*id) : Status();
}

Status SyncState::clear() {
  return table_->clear();
}

}  // namespace almanor::sync
