// How long a sync of many appointments takes against the in-memory server:
// not run with the suite (it takes minutes); run it with
//   almanor_sync_tests --gtest_also_run_disabled_tests --gtest_filter='SyncCost.*'
// ALMANOR_SYNC_RECORDS sets how many (100000 unless given).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "host/table/table.h"
#include "host/table/write_batch.h"
#include "planner/sync/summary.h"
#include "planner/tables/task_counter.h"
#include "tests/support/records.h"
#include "tests/sync/sync_folders.h"

namespace almanor::testing {
namespace {

// atoi yields 0 for text that does not start with a number, so such a setting makes the run sync
// an empty folder.
int recordCount() {
  const char* given = std::getenv("ALMANOR_SYNC_RECORDS");
  return given ? std::atoi(given) : 100000;
}

// Returns void because the ASSERT macros leave the function with a plain return.
void fill(table::TableSpace& space, int count) {
  auto diary = space.open("DIARY.DB");
  ASSERT_TRUE(diary) << diary.error().message;
  auto batch = table::WriteBatch::begin(*diary);
  ASSERT_TRUE(batch) << batch.error().message;
  for (int i = 0; i < count; ++i) {
    // The dates repeat after 700 days: with 100000 records, record 0 and record 700 both fall on
    // syncToday(), and a day holds 142 or 143 of them. TaskNo counts from 1, so the last record
    // gets exactly `count`.
    auto added = (*diary)->insert(
        record("DIARY.DB", {{"Date", Value::date(syncToday() + i % 700)},
                            {"Name", Value::alpha("Appointment " + std::to_string(i))},
                            {"TaskNo", Value::number(i + 1)},
                            {"Desc", Value::memo("<p>Room " + std::to_string(i % 40) + "</p>")}}));
    ASSERT_TRUE(added) << added.error().message;
  }
  ASSERT_TRUE(batch->commit());
  // The numbers above came from the loop and not from TaskCounter::next, so the counter is brought
  // up to the highest one used.
  updateFirst(space, "VAR.DB", {{"LastTaskNo", Value::number(count)}});
}

// The step leaves its result in variables it captures; only the elapsed time is returned. The
// steady clock is not moved by changes to the system time.
template <class Step>
double seconds(Step step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(SyncCost, DISABLED_ManyAppointments) {
  const int count = recordCount();
  FakeServer server;
  ScenarioFolder mine, theirs;
  fill(mine.space(), count);
  // All three start as failures, so the ASSERT below passes only when each timed step has assigned
  // a successful run.
  Result<sync::Summary> first = fail(""), again = fail(""), arrived = fail("");
  // The order matters: this run fills the server, the next finds both sides equal, and the third
  // has an empty folder fetch what this one sent.
  const double sending = seconds([&] { first = trySync(mine.space(), server); });
  const double nothing = seconds([&] { again = trySync(mine.space(), server); });
  const double receiving = seconds([&] { arrived = trySync(theirs.space(), server); });
  ASSERT_TRUE(first && again && arrived);
  EXPECT_EQ(first->sent, count);
  EXPECT_EQ(again->sent + again->received, 0);
  EXPECT_EQ(arrived->received, count);
  // The soundness checks walk both folders, so they stay outside the timed steps.
  expectSound(mine.space());
  expectSound(theirs.space());
  std::cout << count << " appointments: first sync (sending) " << sending
            << " s, again with nothing changed " << nothing << " s, first sync of another folder"
            << " (receiving) " << receiving << " s\n";
}

}  // namespace
}  // namespace almanor::testing
