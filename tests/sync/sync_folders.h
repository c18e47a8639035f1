#pragma once
// Data folders that sync through one fake server, and what the tests read
// and change in them by UID.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/date.h"
#include "host/table/table_space.h"
#include "planner/sync/summary.h"
#include "planner/tables/record_of.h"
#include "tests/support/scenario.h"
#include "tests/sync/fake_collection.h"

namespace almanor::testing {

// The day every sync of the tests runs on: recurring events are expanded
// into the weeks around it.
Date syncToday();

struct FakeServer {
  ServerCalls calls;
  FakeCollection calendar{"/calendars/ann/planner/", ".ics", calls};
  FakeCollection cards{"/addressbooks/ann/contacts/", ".vcf", calls};
  int writes() const { return calendar.writes() + cards.writes(); }
};

// One sync run of the folder with the server; the test fails when it
// fails or leaves the folder unsound (expectSound).
sync::Summary syncOnce(table::TableSpace& space, FakeServer& server);
// The run as it ended, for runs expected to fail.
Result<sync::Summary> trySync(table::TableSpace& space, FakeServer& server);

// What holds after every sync: the data check finds nothing, and every item
// the sync keeps a state for names a record of its tables (with
// `removalsPending`, records removed here that a broken run did not yet
// remove on the server are let be).
void expectSound(table::TableSpace& space, bool removalsPending = false);

// A record of DIARY.DB, CHORE.DB or CARD.DB added with `values` (and the
// next TaskNo where the table has one); its UID.
std::string addRecord(table::TableSpace& space, std::string_view file, tables::FieldValues values);
void editRecord(table::TableSpace& space, std::string_view file, std::string_view uid,
                tables::FieldValues values);
void removeRecord(table::TableSpace& space, std::string_view file, std::string_view uid);

// Every record of the three tables as one line each ("DIARY.DB uid: Date=...
// Name=..."), every field but TaskNo and Modified, sorted; without UIDs
// when `withUids` is false (to compare folders whose new records got
// their UIDs at random).
std::vector<std::string> contents(table::TableSpace& space, bool withUids = true);
// The values of one field over a table's records, sorted.
std::vector<std::string> fieldValues(table::TableSpace& space, std::string_view file,
                                     std::string_view field);

}  // namespace almanor::testing
