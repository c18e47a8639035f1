#pragma once
// The records of one collection changed or removed here since the last
// sync, found in one pass: each table and the sync's state walked side by
// side in the order of their UIDs, so that the cost grows with the records
// and not with their lookups. It only reads: what it finds is sent after.

#include <cstddef>
#include <utility>
#include <vector>

#include "host/core/result.h"
#include "host/table/table.h"
#include "planner/sync/local_side.h"
#include "planner/sync/sync_state.h"

namespace almanor::sync {

struct LocalChanges {
  // Records whose digest differs from the state kept, or that have none
  // (the table by its place in LocalSide::files()); never an occurrence.
  std::vector<std::pair<std::size_t, table::RecordId>> changed;
  // Items whose UID no table holds any longer.
  std::vector<ItemState> removed;
};

Result<LocalChanges> findLocalChanges(const LocalSide& side, const SyncState& state);

}  // namespace almanor::sync
