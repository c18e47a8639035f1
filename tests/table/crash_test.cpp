// A record reported as posted survives a kill -9 of the process at any
// moment, and the file stays readable.

#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <set>

#include "host/table/table.h"
#include "host/table/tcursor.h"
#include "planner/tables/system_tables.h"
#include "tests/support/temp_folder.h"
#include "tests/table/killed_child.h"

namespace almanor::table {
namespace {

// Posts appointments numbered from `first` and writes each number to `out`
// once its post returned. Never returns.
[[noreturn]] void postForever(const std::filesystem::path& dir, int out, int first) {
  // The child opens its own table space after the fork, since an SQLite connection must not be
  // carried from a parent process into its child.
  TableSpace space(dir);
  TCursor c;
  // _exit skips the exit handlers and buffered output inherited from the test process. Codes 2, 3
  // and 4 tell which step failed.
  if (!c.open(space, "DIARY.DB") || !c.edit()) _exit(2);
  for (int n = first;; ++n) {
    if (!c.insertAfterRecord() || !c.setField("Date", Value::date(Date::fromDays(9000 + n % 50))) ||
        !c.setField("Name", Value::alpha("Entry " + std::to_string(n))) ||
        !c.setField("TaskNo", Value::number(n)) || !c.post()) {
      _exit(3);
    }
    // The number goes out only after post returned; the other order could report a record that was
    // never stored. A kill between the two leaves a record stored but unreported, which the parent
    // accepts.
    if (write(out, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
  }
}

TEST(TableCrash, PostedRecordsSurviveKillNine) {
  testing::TempFolder dir;
  {
    TableSpace space(dir.path());
    ASSERT_TRUE(space.create("DIARY.DB", tables::definitionOf("DIARY.DB")));
  }
  std::mt19937 random(std::random_device{}());
  std::set<int> reported;
  int next = 1;
  for (int round = 0; round < 5; ++round) {
    const auto child = testing::runUntilKilled(
        random, 30, 300, [&](int out) { postForever(dir.path(), out, next); });
    ASSERT_TRUE(child.killed) << "the child stopped by itself: " << child.exitStatus;
    reported.insert(child.reported.begin(), child.reported.end());

    TableSpace space(dir.path());
    auto t = space.open("DIARY.DB");
    ASSERT_TRUE(t.ok()) << t.error().message;
    std::set<int> stored;
    ASSERT_TRUE((*t)->forEach([&](RecordId, const Record& r) {
      stored.insert(static_cast<int>(*r[3].number()));
      return Status();
    }));
    for (int posted : reported) ASSERT_TRUE(stored.count(posted)) << "lost post " << posted;
    // Continue above the highest stored number, not the highest reported one. If 40 was reported
    // and 41 stored just before the kill, starting at 41 would post the same key again and end the
    // child with code 3.
    next = stored.empty() ? 1 : *stored.rbegin() + 1;
  }
  EXPECT_GT(reported.size(), 5u);
}

}  // namespace
}  // namespace almanor::table
