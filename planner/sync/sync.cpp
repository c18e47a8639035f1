/*
 * Runs one sync over both collections, each pulled and then pushed against the same opened state
 * and the same summary. The first error ends the run, and the address book is not reached when the
 * calendar fails.
 */
#include "planner/sync/sync.h"

#include <string>

#include "planner/exchange/folder_import.h"
#include "planner/sync/collection_sync.h"
#include "planner/sync/settings.h"
#include "planner/sync/sync_state.h"

namespace almanor::sync {

Result<Summary> run(table::TableSpace& tables, dav::Collection& calendar, dav::Collection& cards,
                    Date today, std::chrono::sys_seconds now) {
  auto state = SyncState::open(tables);
  if (!state) return state.error();
  Summary summary;
  const RunContext context{tables, *state, exchange::importRange(today), now, summary};
  std::string tokens[2];
  const std::pair<Kind, dav::Collection*> collections[] = {{Kind::Calendar, &calendar},
                                                           {Kind::Cards, &cards}};
  for (std::size_t i = 0; i < 2; ++i) {
    auto sync = CollectionSync::open(context, *collections[i].second, collections[i].first);
    if (!sync) return sync.error();
    auto token = sync->pull();
    if (!token) return token.error();
    // This token comes from the pull and so dates from before the push; it is only held here.
    tokens[i] = std::move(*token);
    if (Status pushed = sync->push(); !pushed) return pushed.error();
  }
  // Starts after both collections are through, so a failure in the address book leaves the
  // calendar's old token in place too.
  for (std::size_t i = 0; i < 2; ++i) {
    if (Status kept = saveSyncToken(tables, collections[i].first, tokens[i]); !kept) {
      return kept.error();
    }
  }
  return summary;
}

}  // namespace almanor::sync
