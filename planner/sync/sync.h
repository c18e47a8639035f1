#pragma once
// Two-way sync of a data folder with a server: the appointments (DIARY.DB)
// and to-do items (CHORE.DB) with one calendar collection, as one VEVENT or
// VTODO each, the cards (CARD.DB) with one address book, as one vCard each.
// docs/exchange.md has the rules.

#include <chrono>

#include "host/core/date.h"
#include "host/core/result.h"
#include "host/dav/collection.h"
#include "planner/sync/summary.h"
#include "planner/tables/identity.h"

namespace almanor::table {
class TableSpace;
}

namespace almanor::sync {

// Syncs the calendar, then the address book. An error of a collection (the
// server gone) ends the run with that error: what was done so far is kept
// in the tables and in the sync's state, local changes not yet sent are
// found again by the next run, and the sync tokens move on only when the
// whole run succeeded. `today` places the occurrences of recurring events
// (the weeks of the week list around it); `now` is when the items sent
// were written.
Result<Summary> run(table::TableSpace& tables, dav::Collection& calendar, dav::Collection& cards,
                    Date today, std::chrono::sys_seconds now = tables::systemNow());

}  // namespace almanor::sync
