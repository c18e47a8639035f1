// The week rule, the week-ending list and the rebuild of the week tables,
// on the tables of a fresh data directory.

#include "planner/tables/week.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/table/table.h"
#include "host/table/table_space.h"
#include "host/table/write_batch.h"
#include "planner/tables/data_check.h"
#include "planner/tables/system_tables.h"
#include "planner/tables/week_tables.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"

namespace almanor::tables {
namespace {

// Checks how a day is assigned to its week, then how a week of DIARY.DB reaches the seven day
// tables. The table tests write appointments through appoint, run a rebuild and read the day
// tables back as text, so rows, their order and the note can be compared. The second fixture first
// rebuilds, then subscribes to diary changes, and applies the gathered changes instead of
// rebuilding. A real rebuild afterwards gives the expected result. That order matters, because
// only changes made after the rebuild may be in the gathered set.
Date ymd(int y, unsigned m, unsigned d) {
  // The result is dereferenced without a check, so callers must pass a date that exists.
  return *Date::fromYmd(y, m, d);
}

TEST(WeekEnding, EveryDayOfAWeekEndsOnItsSunday) {
  // Monday 15 August 1994 .. Sunday 21 August 1994; the Sunday before is
  // its own week's end.
  for (unsigned day = 15; day <= 21; ++day) {
    EXPECT_EQ(weekEnding(ymd(1994, 8, day)), ymd(1994, 8, 21)) << "August " << day;
  }
  EXPECT_EQ(weekEnding(ymd(1994, 8, 14)), ymd(1994, 8, 14));
  // Addresses are compared, not values: weekDayOf must return an element of weekDays() itself.
  // Index 0 is Monday and index 6 is Sunday, and the indexes used in the tests below rest on that.
  EXPECT_EQ(&weekDayOf(ymd(1994, 8, 14)), &weekDays()[6]);
  EXPECT_EQ(&weekDayOf(ymd(1994, 8, 15)), &weekDays()[0]);
}

TEST(WeekEnding, CrossesYearEndsAndLeapDays) {
  struct Case {
    Date day, sunday;
  };
  // Each expected Sunday is at most six days on. For the leap year, Monday 26 February 1996 plus
  // six days passes the 29th and lands on 3 March; without a leap day it would be the 4th.
  const Case cases[] = {
      {ymd(1994, 12, 29), ymd(1995, 1, 1)},  // Thursday into the new year
      {ymd(1994, 12, 31), ymd(1995, 1, 1)},  // Saturday: the next day
      {ymd(1995, 1, 1), ymd(1995, 1, 1)},    // Sunday: itself
      {ymd(1995, 1, 2), ymd(1995, 1, 8)},    // Monday: six days on
      {ymd(1996, 2, 26), ymd(1996, 3, 3)},   // over 29 February
  };
  for (const Case& c : cases) EXPECT_EQ(weekEnding(c.day), c.sunday) << c.day.daysSinceEpoch();
}

class WeekTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    space_ = std::make_unique<table::TableSpace>(dir_.path());
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a half-made
    // directory.
    ASSERT_TRUE(tables::setUpDataDirectory(*space_));
  }

  // Adds one diary row and leaves the other fields unset. A failed ASSERT leaves this helper but
  // not the calling test, which goes on with the failure recorded.
  void appoint(Date day, std::string rank, std::string name, double taskNo) {
    auto diary = space_->open("DIARY.DB");
    ASSERT_TRUE(diary);
    ASSERT_TRUE(
        (*diary)->insert(testing::record("DIARY.DB", {{"Date", Value::date(day)},
                                                      {"Rank", Value::alpha(std::move(rank))},
                                                      {"Name", Value::alpha(std::move(name))},
                                                      {"TaskNo", Value::number(taskNo)}})));
  }

  // One text per row: the Name, or for EOW.DB the date.
  std::vector<std::string> rows(std::string_view file, std::size_t field) {
    std::vector<std::string> texts;
    auto t = space_->open(file);
    // EXPECT with an early return, because ASSERT needs a function that returns void. The caller
    // then gets an empty list.
    EXPECT_TRUE(t);
    if (!t) return texts;
    for (auto id = (*t)->first(); id; id = (*t)->next(*id)) {
      texts.push_back((*t)->read(*id).value()[field].toText());
    }
    return texts;
  }
  // Field 1 of a day table is the name and field 0 the task number.
  std::vector<std::string> names(const WeekDay& day) { return rows(day.table, 1); }

  // Declared before space_, so the table space is destroyed first and the folder object it was
  // opened on outlives it.
  testing::TempFolder dir_{"alm-week-"};
  std::unique_ptr<table::TableSpace> space_;
};

TEST_F(WeekTablesTest, WeekListHolds157SundaysAroundToday) {
  for (int run = 0; run < 2; ++run) {  // the second run replaces the first
    ASSERT_TRUE(regenerateWeekList(*space_, ymd(1994, 8, 16)));
  }
  const std::vector<std::string> sundays = rows("EOW.DB", 0);
  // 52 Sundays before this week's, this week's own and 104 after it make 157. A second run that
  // appended would give 314.
  ASSERT_EQ(sundays.size(), 157u);
  EXPECT_EQ(sundays.front(), "08/22/93");
  EXPECT_EQ(sundays.back(), "08/18/96");
  // Tuesday 16 August belongs to the week ending on the 21st. Index 0 lies 52 weeks, or 364 days,
  // before that, on 22 August 1993, and the last entry 728 days after it, on 18 August 1996.
  EXPECT_EQ(sundays[52], "08/21/94");  // today's week
}

// The week of 15 to 21 August 1994 whose first appointment is on Thursday,
// with neighbours on the Sunday before and the Monday after.
TEST_F(WeekTablesTest, RebuildCopiesTheWeekInDiaryOrder) {
  appoint(ymd(1994, 8, 14), "", "Sunday before", 1);
  // Thursday's three rows go in as rank 2, rank 1 and no rank, the reverse of the order expected
  // below, so a copy in order of entry would fail.
  appoint(ymd(1994, 8, 18), "2", "Second", 2);
  appoint(ymd(1994, 8, 18), "1", "First", 3);
  appoint(ymd(1994, 8, 18), "", "Unranked", 4);
  appoint(ymd(1994, 8, 19), "", "Friday", 5);
  appoint(ymd(1994, 8, 21), "", "Sunday", 6);
  appoint(ymd(1994, 8, 22), "", "Monday after", 7);
  const Week week{ymd(1994, 8, 21)};
  // Both ways of walking the diary must leave the same tables, so the checks below run after each
  // of them.
  for (DiaryWalk walk : {DiaryWalk::Seek, DiaryWalk::Scan}) {
    for (int run = 0; run < 2; ++run) {  // a second rebuild starts afresh
      const Rebuilt rebuilt = rebuildWeekTables(*space_, week, walk);
      ASSERT_TRUE(rebuilt.status);
      // Expected on all four runs, although the later three find the same rows already in the
      // tables.
      EXPECT_TRUE(rebuilt.rewritten);
    }
    const auto& d = weekDays();
    // Monday, Tuesday, Wednesday and Saturday. Monday's table would show "Monday after" if the
    // 22nd were taken into the week.
    for (int empty : {0, 1, 2, 5}) EXPECT_TRUE(names(d[static_cast<std::size_t>(empty)]).empty());
    EXPECT_EQ(names(d[3]), (std::vector<std::string>{"Unranked", "First", "Second"}));
    EXPECT_EQ(names(d[4]), std::vector<std::string>{"Friday"});
    // The 14th is a Sunday too, so this fails if rows are chosen by weekday without regard to the
    // week.
    EXPECT_EQ(names(d[6]), std::vector<std::string>{"Sunday"});
    EXPECT_EQ(rows("THU.DB", 0), (std::vector<std::string>{"4", "3", "2"}));
    // Each table carries the week and the digest of the rows copied for it.
    for (const WeekDay& day : weekDays()) {
      auto t = *space_->open(day.table);
      DayRows written;
      ASSERT_TRUE(t->forEach([&](table::RecordId, const table::Record& r) -> Status {
        written.push_back({r[0], r[1]});
        return {};
      }));
      // The digest is worked out from the rows just read back, in table order, so the note has to
      // match what the table really holds. The empty days are checked the same way, with a digest
      // of no rows.
      EXPECT_EQ(*t->note(), stampNote({week.sunday, rowsDigest(written)})) << day.table;
    }
  }
  // A week without appointments empties every table.
  ASSERT_TRUE(rebuildWeekTables(*space_, Week{ymd(1994, 9, 4)}, DiaryWalk::Seek).status);
  // The week is 29 August to 4 September, and the last appointment is on the 22nd. The rows of the
  // earlier week must go even though nothing replaces them.
  for (const WeekDay& day : weekDays()) EXPECT_TRUE(names(day).empty()) << day.table;
}

// A rebuild writes only the days whose rows changed; a day table whose rows
// differ from what its note says is written again all the same.
TEST_F(WeekTablesTest, RebuildWritesOnlyTheDaysThatChanged) {
  appoint(ymd(1994, 8, 16), "", "Tuesday", 1);
  appoint(ymd(1994, 8, 18), "", "Thursday", 2);
  const Week week{ymd(1994, 8, 21)};
  ASSERT_TRUE(rebuildWeekTables(*space_, week, DiaryWalk::Seek).status);
  // Held open, so that their write counts run on.
  std::map<std::string, std::shared_ptr<table::Table>> held;
  std::map<std::string, std::uint64_t> before;
  for (const WeekDay& day : weekDays()) {
    held[std::string(day.table)] = *space_->open(day.table);
    before[std::string(day.table)] = held[std::string(day.table)]->generation();
  }

  // The only diary change between the two rebuilds, so Thursday is the one day whose rows differ
  // from the diary's side.
  appoint(ymd(1994, 8, 18), "", "Also Thursday", 3);
  auto& tue = held["TUE.DB"];
  auto row = *tue->first();
  // Changes the day table behind the diary's back. The diary's Tuesday is the same as before, so
  // the rebuild can notice this only by looking at the table's own rows.
  ASSERT_TRUE(tue->update(row, {Value::number(1), Value::alpha("Not what the diary says")}));
  // Taken after the edit above, since the edit itself may raise the count. A higher count later
  // must then come from the rebuild.
  const std::uint64_t tueWritten = tue->generation();
  ASSERT_TRUE(rebuildWeekTables(*space_, week, DiaryWalk::Seek).status);
  for (const WeekDay& day : weekDays()) {
    const std::uint64_t now = held[std::string(day.table)]->generation();
    if (day.table == "THU.DB") {
      EXPECT_GT(now, before["THU.DB"]);
    } else if (day.table == "TUE.DB") {
      EXPECT_GT(now, tueWritten);
    } else {
      EXPECT_EQ(now, before[std::string(day.table)]) << day.table;
    }
  }
  EXPECT_EQ(names(weekDays()[1]), std::vector<std::string>{"Tuesday"});
  // Neither row has a rank, so the name decides: "Also Thursday" comes first although it was
  // entered later.
  EXPECT_EQ(names(weekDays()[3]), (std::vector<std::string>{"Also Thursday", "Thursday"}));
}

// Changes of DIARY.DB followed row by row, on the week of 15 to 21 August
// 1994 rebuilt from the same appointments for each case.
class FollowedWeekTest : public WeekTablesTest {
 protected:
  const Week week_{ymd(1994, 8, 21)};

  void SetUp() override {
    // The base SetUp must run first, as it creates space_ and the diary opened on the next line.
    WeekTablesTest::SetUp();
    diary_ = *space_->open("DIARY.DB");
  }

  // The appointments each case begins from, the week tables rebuilt from
  // them and the changes gathered from then on.
  void begin() {
    // Starts each case from an empty diary, so that a task number names one record and idOf finds
    // the right one.
    ASSERT_TRUE(diary_->clear());
    appoint(ymd(1994, 8, 14), "", "Sunday before", 1);
    appoint(ymd(1994, 8, 16), "", "Tuesday", 2);
    appoint(ymd(1994, 8, 18), "2", "Second", 3);
    appoint(ymd(1994, 8, 18), "1", "First", 4);
    appoint(ymd(1994, 8, 18), "", "Unranked", 5);
    appoint(ymd(1994, 8, 22), "", "Monday after", 6);
    ASSERT_TRUE(rebuildWeekTables(*space_, week_, DiaryWalk::Seek).status);
    // From the second case on, the previous subscription is still active and has gathered the
    // writes above. They are already in the rebuilt tables and must be dropped before the case
    // makes its own change.
    changes_.clear();
    watch_ = space_->subscribeRecords(
        "DIARY.DB", [this](const table::RecordChange* change) { changes_.add(change); });
  }

  // The task number must be in the diary, since the result of the search is dereferenced
  // unchecked. Looking the id up on each call keeps the cases free of record ids.
  table::RecordId idOf(double taskNo) {
    return *diary_->find(*diary_->definition().fieldIndex("TaskNo"), Value::number(taskNo));
  }
  // Reads the whole record, replaces one field and writes it back, so each call is one update of
  // one record.
  void set(double taskNo, std::string_view field, Value value) {
    const table::RecordId id = idOf(taskNo);
    table::Record record = *diary_->read(id);
    record[*diary_->definition().fieldIndex(field)] = std::move(value);
    ASSERT_TRUE(diary_->update(id, record));
  }

  // Every week table's rows and note, one text each.
  std::vector<std::string> weekTables() {
    std::vector<std::string> texts;
    for (const WeekDay& day : weekDays()) {
      auto t = *space_->open(day.table);
      // The note is part of the text, so comparing two snapshots also compares the week and digest
      // stamped on each table. Tuesday's text after begin() is its file name and note, then " | 2
      // Tuesday".
      std::string text = std::string(day.table) + ": " + *t->note();
      EXPECT_TRUE(t->forEach([&](table::RecordId, const table::Record& r) -> Status {
        text += " | " + r[0].toText() + " " + r[1].toText();
        return {};
      }));
      texts.push_back(text);
    }
    return texts;
  }

  std::shared_ptr<table::Table> diary_;
  DiaryChanges changes_;
  // Declared last, so it is destroyed before changes_, which its callback writes to.
  table::Subscription watch_;
};

TEST_F(FollowedWeekTest, FollowedChangesLeaveWhatARebuildWrites) {
  struct Case {
    std::string_view what;
    // Kept as a function because the change must be made after begin() has reset the diary, not
    // while the list of cases is built.
    std::function<void()> change;
  };
  // The cases cover moves within a day, between days and across the edges of the week. For
  // example, giving task 5 the rank "3" turns Thursday's order from 5, 4, 3 into 4, 3, 5, and
  // "Middle" with rank 1 lands between "First" and "Second".
  const Case cases[] = {
      {"a name that moves its row within the day", [&] { set(3, "Name", Value::alpha("A")); }},
      {"a rank that moves its row to the end", [&] { set(5, "Rank", Value::alpha("3")); }},
      {"a row moved to another day", [&] { set(4, "Date", Value::date(ymd(1994, 8, 21))); }},
      {"a day's only row moved to its place in another",
       [&] { set(2, "Date", Value::date(ymd(1994, 8, 18))); }},
      {"a row moved out of the week", [&] { set(3, "Date", Value::date(ymd(1994, 8, 22))); }},
      {"a row moved into the week", [&] { set(6, "Date", Value::date(ymd(1994, 8, 18))); }},
      {"a row removed", [&] { ASSERT_TRUE(diary_->remove(idOf(4))); }},
      {"a new first row of a day", [&] { appoint(ymd(1994, 8, 18), "", "Early", 7); }},
      {"a new row between two", [&] { appoint(ymd(1994, 8, 18), "1", "Middle", 7); }},
      {"a new row outside the week", [&] { appoint(ymd(1994, 9, 1), "", "September", 7); }},
      {"one record changed twice",
       [&] {
         set(3, "Name", Value::alpha("Renamed"));
         set(3, "Date", Value::date(ymd(1994, 8, 15)));
       }},
      {"a record added and removed again",
       [&] {
         // The row is gone again before the changes are followed, so Wednesday's table has to end
         // up empty.
         appoint(ymd(1994, 8, 17), "", "Brief", 7);
         ASSERT_TRUE(diary_->remove(idOf(7)));
       }},
      {"several records, each moved",
       [&] {
         set(2, "Date", Value::date(ymd(1994, 8, 19)));
         set(5, "Date", Value::date(ymd(1994, 8, 19)));
         set(1, "Date", Value::date(ymd(1994, 8, 19)));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    c.change();
    ASSERT_TRUE(changes_.followable());
    const Status followed = followDiaryChanges(*space_, week_, changes_);
    ASSERT_TRUE(followed) << followed.error().message;
    // Taken before the rebuild below, which would otherwise overwrite the very tables under test.
    const std::vector<std::string> tables = weekTables();
    for (const Finding& finding : checkDataFolder(*space_)) {
      // Findings about other files are passed over; one about a day table fails the case.
      const bool weekTable =
          std::any_of(weekDays().begin(), weekDays().end(),
                      [&](const WeekDay& day) { return day.table == finding.file; });
      EXPECT_FALSE(weekTable) << describe(finding);
    }
    ASSERT_TRUE(rebuildWeekTables(*space_, week_, DiaryWalk::Seek).status);
    EXPECT_EQ(tables, weekTables());
  }
}

// What cannot be followed row by row is left to a rebuild, and the tables
// are left as they were.
TEST_F(FollowedWeekTest, ChangesThatCannotBeFollowedAreRefused) {
  begin();
  // A hundred inserts are more than the gathered changes will follow, so both followable() and the
  // call itself have to refuse.
  for (int i = 0; i < 100; ++i) appoint(ymd(1994, 8, 17), "", "Imported", 10 + i);
  EXPECT_FALSE(changes_.followable());
  EXPECT_FALSE(followDiaryChanges(*space_, week_, changes_));

  begin();
  {
    // The batch goes out of scope without a commit. What was gathered while it was open can then
    // no longer be relied on, even though just one row was touched.
    auto batch = table::WriteBatch::begin(diary_);
    ASSERT_TRUE(batch);
    appoint(ymd(1994, 8, 17), "", "Undone", 7);
  }
  EXPECT_FALSE(changes_.followable());

  // A week table that no longer holds the row a change names.
  begin();
  const std::vector<std::string> before = weekTables();
  set(2, "Name", Value::alpha("Renamed"));
  auto tue = *space_->open("TUE.DB");
  // The row for task 2 now has a name that is neither the diary's old one nor its new one, so the
  // gathered change finds no matching row.
  ASSERT_TRUE(tue->update(*tue->first(), {Value::number(2), Value::alpha("Not the diary's")}));
  set(3, "Name", Value::alpha("Also renamed"));
  const std::vector<std::string> edited = weekTables();
  EXPECT_FALSE(followDiaryChanges(*space_, week_, changes_));
  // The change to task 3 could be applied on its own, but nothing may be written when another
  // change fails.
  EXPECT_EQ(weekTables(), edited);
  // Makes sure the edit did alter a table, so the comparison above is with the edited state and
  // not with the one begin() left.
  EXPECT_NE(edited, before);
}

TEST_F(WeekTablesTest, MissingDiaryLeavesTheWeekEmpty) {
  appoint(ymd(1994, 8, 17), "", "Wednesday", 1);
  const Week week{ymd(1994, 8, 21)};
  ASSERT_TRUE(rebuildWeekTables(*space_, week, DiaryWalk::Seek).status);
  // Removed after a first rebuild, so that Wednesday's table has a row that the next rebuild must
  // clear.
  ASSERT_TRUE(space_->remove("DIARY.DB"));
  const Rebuilt rebuilt = rebuildWeekTables(*space_, week, DiaryWalk::Seek);
  ASSERT_FALSE(rebuilt.status);
  EXPECT_EQ(rebuilt.status.error().message, "Could not open file DIARY.DB");
  // The status reports the failure while rewritten stays true, because the day tables were
  // emptied. A caller cannot take a failed status to mean that the tables are untouched.
  EXPECT_TRUE(rebuilt.rewritten);
  EXPECT_TRUE(names(weekDays()[2]).empty());
  EXPECT_EQ(*(*space_->open("WED.DB"))->note(), "");  // built for no week
}

TEST_F(WeekTablesTest, MissingWeekTableLeavesEveryTableAsItWas) {
  appoint(ymd(1994, 8, 15), "", "Monday", 1);
  appoint(ymd(1994, 8, 21), "", "Sunday", 2);
  const Week week{ymd(1994, 8, 21)};
  ASSERT_TRUE(rebuildWeekTables(*space_, week, DiaryWalk::Seek).status);
  ASSERT_TRUE(space_->remove("FRI.DB"));
  // A new Tuesday row gives the rebuild something to write to a table that comes before Friday's
  // in the week.
  appoint(ymd(1994, 8, 16), "", "Tuesday", 3);
  const Rebuilt rebuilt = rebuildWeekTables(*space_, week, DiaryWalk::Seek);
  ASSERT_FALSE(rebuilt.status);
  EXPECT_EQ(rebuilt.status.error().message, "Could not open file FRI.DB");
  EXPECT_FALSE(rebuilt.rewritten);
  EXPECT_EQ(names(weekDays()[0]), std::vector<std::string>{"Monday"});
  // Tuesday is still empty, so the missing Friday table was noticed before anything was written.
  // This is the opposite of a missing diary, which empties the week.
  EXPECT_TRUE(names(weekDays()[1]).empty());
  EXPECT_EQ(names(weekDays()[6]), std::vector<std::string>{"Sunday"});
}

}  // namespace
}  // namespace almanor::tables
