// A process that posts appointments and, between the posts, rebuilds the
// week tables, the week list and the calendar report's table, killed with
// kill -9 at random moments, again and again: every post it reported stays,
// every table opens, and `almanor --check` finds nothing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <set>
#include <string>

#include "host/table/table.h"
#include "planner/reports/report_tables.h"
#include "planner/tables/record_of.h"
#include "planner/tables/system_tables.h"
#include "planner/tables/task_counter.h"
#include "planner/tables/week_tables.h"
#include "tests/program/program.h"
#include "tests/support/temp_folder.h"
#include "tests/table/killed_child.h"

namespace almanor {
namespace {

// The week the rebuilds show, and the first day of the calendar.
const Date kSunday = Date::fromYmd(1994, 8, 21).value();
const Date kStart = kSunday - 13;

// Draws a TaskNo, posts an appointment with it in the three weeks up to
// kSunday and writes the number to `out` once the post returned; after every
// few posts a rebuild of one kind or another. Never returns.
[[noreturn]] void postAndRebuild(const std::filesystem::path& dir, int out) {
  table::TableSpace space(dir);
  if (!tables::setUpDataDirectory(space)) _exit(2);
  auto diary = space.open("DIARY.DB");
  if (!diary) _exit(2);
  for (int post = 0;; ++post) {
    const double taskNo = tables::TaskCounter::next(space);
    const int n = static_cast<int>(taskNo);
    const auto record =
        tables::recordOf("DIARY.DB", {{"Date", Value::date(kStart + n % 21)},
                                      {"Rank", Value::alpha(std::to_string(n % 3))},
                                      {"Name", Value::alpha("Post " + std::to_string(n))},
                                      {"TaskNo", Value::number(taskNo)}});
    if (n == 0 || !record || !(*diary)->insert(*record)) _exit(3);
    if (write(out, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
    if (post % 3 == 0 &&
        !tables::rebuildWeekTables(space, tables::Week{kSunday}, tables::DiaryWalk::Seek).status)
      _exit(5);
    if (post % 5 == 0 && reports::DiaryQuery(space, kStart, 3)) _exit(6);
    if (post % 7 == 0 && !tables::regenerateWeekList(space, kSunday)) _exit(7);
  }
}

std::set<int> storedTaskNos(table::TableSpace& space) {
  std::set<int> stored;
  auto diary = space.open("DIARY.DB");
  EXPECT_TRUE(diary) << diary.error().message;
  if (!diary) return stored;
  (void)(*diary)->forEach([&](table::RecordId, const table::Record& r) {
    stored.insert(static_cast<int>(*r[3].number()));
    return Status();
  });
  return stored;
}

TEST(RebuildCrash, PostsSurviveAndTheFolderChecksCleanAfterKillNine) {
  testing::TempFolder dir, runtime;
  {
    table::TableSpace space(dir.path());
    ASSERT_TRUE(tables::setUpDataDirectory(space));
  }
  std::mt19937 random(std::random_device{}());
  std::set<int> reported;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto child =
        testing::runUntilKilled(random, 50, 400, [&](int out) { postAndRebuild(dir.path(), out); });
    ASSERT_TRUE(child.killed) << "the child stopped by itself: " << child.exitStatus;
    reported.insert(child.reported.begin(), child.reported.end());

    {
      table::TableSpace space(dir.path());
      for (const tables::SystemTable& t : tables::systemTables()) {
        auto opened = space.open(t.file);
        EXPECT_TRUE(opened) << opened.error().message;
      }
      const std::set<int> stored = storedTaskNos(space);
      for (int posted : reported) ASSERT_TRUE(stored.count(posted)) << "lost post " << posted;
    }
    almanor::testing::Program check({"--check", "--data", dir.path().string()}, runtime.path());
    EXPECT_EQ(check.wait(), 0) << check.output();
  }
  EXPECT_GT(reported.size(), 6u);
}

}  // namespace
}  // namespace almanor
