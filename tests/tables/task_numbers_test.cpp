// The TaskNo invariants held by construction: the counter never hands out a
// number a record holds, whatever VAR.DB says; the set-up starts a missing,
// empty or set-back counter from the data; a stale copy of the VAR.DB record
// posted late keeps what the counter wrote; DIARY.DB and CHORE.DB carry an
// index on TaskNo, added to an existing file without rewriting its records.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/form/bound_table.h"
#include "host/table/table.h"
#include "planner/tables/system_tables.h"
#include "planner/tables/task_counter.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"
#include "tests/table/index_names.h"

namespace almanor::tables {
namespace {

using tables::TaskCounter;

// Checks that task numbers stay unique by running TaskCounter::next and setUpDataDirectory on
// folders whose VAR.DB is stale, blank, emptied or gone. Most tests begin with seed, which stores
// records up to TaskNo 12 and then sets the counter, and read the result back through lastTaskNo.
// The others cover two form views posting old copies of the VAR.DB record, and an existing
// DIARY.DB gaining its indexes.
Value day(unsigned d) {
  return Value::date(*Date::fromYmd(1994, 8, d));
}

// An appointment on Tuesday 16 August 1994.
table::Record appointment(const char* name, double taskNo) {
  return testing::record(
      "DIARY.DB",
      {{"Date", day(16)}, {"Name", Value::alpha(name)}, {"TaskNo", Value::number(taskNo)}});
}

// DIARY.DB with TaskNo 3 and 7, CHORE.DB with 12, and VAR.DB's counter at
// `lastTaskNo`.
void seed(table::TableSpace& space, const Value& lastTaskNo) {
  ASSERT_TRUE(setUpDataDirectory(space));
  auto diary = *space.open("DIARY.DB");
  for (double n : {3.0, 7.0}) ASSERT_TRUE(diary->insert(appointment("Dentist", n)));
  auto chore = *space.open("CHORE.DB");
  ASSERT_TRUE(chore->insert(testing::record("CHORE.DB", {{"Rank", Value::alpha("1")},
                                                         {"Created", day(1)},
                                                         {"TaskNo", Value::number(12)},
                                                         {"Name", Value::alpha("Buy stamps")}})));
  // Written last, so the value the caller names is the one in place when seed returns, whatever
  // the set-up and the inserts did to the counter.
  testing::updateFirst(space, "VAR.DB", {{"LastTaskNo", lastTaskNo}});
}

Value lastTaskNo(table::TableSpace& space) {
  auto var = *space.open("VAR.DB");
  // With no record there is nothing to read, so the count comes back as text; it equals no
  // expected number, and the failed comparison prints it.
  if (var->count() != 1)
    return Value::alpha("VAR.DB holds " + std::to_string(var->count()) + " records");
  return (*var->read(*var->first()))[*definitionOf("VAR.DB").fieldIndex("LastTaskNo")];
}

TEST(TaskNumbers, TheCounterHandsOutNoNumberInUse) {
  struct Case {
    const char* name;
    Value lastTaskNo;
    double drawn;
  };
  // The highest number in use is 12, in CHORE.DB. Counters of 0, blank, 9 and 12 all have to give
  // 13, while 40 is already past the data and gives 41.
  const Case cases[] = {
      {"set back to 0", Value::number(0), 13},      {"blank", Value(), 13},
      {"below CHORE.DB", Value::number(9), 13},     {"at the highest", Value::number(12), 13},
      {"ahead of the data", Value::number(40), 41},
  };
  for (const Case& c : cases) {
    testing::TempFolder dir;
    table::TableSpace space(dir.path());
    seed(space, c.lastTaskNo);
    EXPECT_EQ(TaskCounter::next(space), c.drawn) << c.name;
    EXPECT_EQ(lastTaskNo(space), Value::number(c.drawn)) << c.name;
    // The second draw must step on from the stored value, since no record holds the first number
    // yet: 13 is followed by 14.
    EXPECT_EQ(TaskCounter::next(space), c.drawn + 1) << c.name;
  }
}

TEST(TaskNumbers, NoNumberWithoutAWritableCounter) {
  testing::TempFolder dir;
  table::TableSpace space(dir.path());
  seed(space, Value::number(0));
  ASSERT_TRUE((*space.open("VAR.DB"))->clear());
  // 0 is the answer when no number can be given, so a caller must not store it as a TaskNo. An
  // empty VAR.DB and a missing one answer alike.
  EXPECT_EQ(TaskCounter::next(space), 0);
  ASSERT_TRUE(space.remove("VAR.DB"));
  EXPECT_EQ(TaskCounter::next(space), 0);
}

TEST(TaskNumbers, TheSetUpStartsTheCounterFromTheData) {
  struct Case {
    const char* name;
    std::function<void(table::TableSpace&)> damage;
    Value expected;
  };
  auto setTo = [](Value v) {
    // Captures v by value, because the returned function runs after setTo has ended.
    return [v](table::TableSpace& space) {
      testing::updateFirst(space, "VAR.DB", {{"LastTaskNo", v}});
    };
  };
  const Case cases[] = {
      {"VAR.DB deleted", [](table::TableSpace& s) { ASSERT_TRUE(s.remove("VAR.DB")); },
       Value::number(12)},
      {"VAR.DB emptied", [](table::TableSpace& s) { ASSERT_TRUE((*s.open("VAR.DB"))->clear()); },
       Value::number(12)},
      {"blank", setTo(Value()), Value::number(12)},
      {"too small", setTo(Value::number(7)), Value::number(12)},
      {"ahead of the data", setTo(Value::number(40)), Value::number(40)},
  };
  for (const Case& c : cases) {
    testing::TempFolder dir;
    {
      // This space is gone before the next one opens, so the set-up meets the damaged folder as a
      // new start of the program would.
      table::TableSpace space(dir.path());
      seed(space, Value::number(12));
      c.damage(space);
    }
    table::TableSpace space(dir.path());
    ASSERT_TRUE(setUpDataDirectory(space)) << c.name;
    EXPECT_EQ(lastTaskNo(space), c.expected) << c.name;
    // Only the lower bound is common to the cases: four of them draw 13, the one set to 40 draws
    // 41.
    EXPECT_GT(TaskCounter::next(space), 12) << c.name;
  }
}

TEST(TaskNumbers, AStaleCopyOfTheVarRecordPostedLateKeepsLastTaskNo) {
  testing::TempFolder dir;
  table::TableSpace space(dir.path());
  seed(space, Value::number(12));
  // Two views of VAR.DB, as the main window and the reports form hold it.
  form::BoundTable week("VAR.DB"), titles("VAR.DB");
  ASSERT_TRUE(week.open(space, nullptr));
  ASSERT_TRUE(titles.open(space, nullptr));
  // Both views take their copy of the record while LastTaskNo is still 12, and each changes a
  // different field. The draws must come after these edits and before the posts, or neither copy
  // would be stale.
  ASSERT_TRUE(titles.setField(1, Value::alpha("Smith Family")));
  ASSERT_TRUE(week.setField(3, day(28)));
  EXPECT_EQ(TaskCounter::next(space), 13);
  EXPECT_EQ(TaskCounter::next(space), 14);
  ASSERT_TRUE(titles.post());
  // Field 5 is LastTaskNo. The view has an unposted edit of its own and still has to show 14, not
  // the 12 it was opened with.
  EXPECT_EQ(week.value(5), Value::number(14));  // the locked view follows
  ASSERT_TRUE(week.post());
  auto var = *space.open("VAR.DB");
  const table::Record record = *var->read(*var->first());
  EXPECT_EQ(record[1].toText(), "Smith Family");
  EXPECT_EQ(record[3], day(28));
  EXPECT_EQ(record[5], Value::number(14));
}

TEST(TaskNumbers, AnExistingTableGetsItsTaskNoIndexWithItsRecordsAsTheyWere) {
  testing::TempFolder dir;
  std::vector<table::Record> before;
  {
    table::TableSpace space(dir.path());
    // DIARY.DB as an earlier version wrote it: no index of its own.
    ASSERT_TRUE(space.create("DIARY.DB", definitionOf("DIARY.DB")));
    auto diary = *space.open("DIARY.DB");
    table::Record lunch = appointment("Lunch", 4);
    // UID and Modified are given here so that the set-up finds no blank to fill; a filled field
    // would make the records before and after differ.
    ASSERT_TRUE(setFields(
        "DIARY.DB", lunch,
        {{"UID", Value::alpha("lunch-1")}, {"Modified", Value::alpha("19940816T120000Z")}}));
    ASSERT_TRUE(diary->insert(lunch));
    ASSERT_TRUE(diary->forEach([&](table::RecordId, const table::Record& r) {
      before.push_back(r);
      return Status();
    }));
  }
  // Shows that the file starts with no index, so the ones found later come from the set-up.
  EXPECT_TRUE(testing::indexesOf(dir.path() / "DIARY.DB").empty());
  table::TableSpace space(dir.path());
  ASSERT_TRUE(setUpDataDirectory(space));
  for (const char* file : {"DIARY.DB", "CHORE.DB"}) {
    EXPECT_EQ(testing::indexesOf(dir.path() / file),
              (std::vector<std::string>{"records_by_TaskNo", "records_by_UID"}))
        << file;
  }
  // CARD.DB gets the UID index alone; the TaskNo index belongs to the two tables checked above.
  EXPECT_EQ(testing::indexesOf(dir.path() / "CARD.DB"), std::vector<std::string>{"records_by_UID"});
  std::vector<table::Record> after;
  ASSERT_TRUE((*space.open("DIARY.DB"))->forEach([&](table::RecordId, const table::Record& r) {
    after.push_back(r);
    return Status();
  }));
  EXPECT_EQ(after, before);
  // There was no VAR.DB in this folder, so the counter starts from the one record's TaskNo, 4.
  EXPECT_EQ(lastTaskNo(space), Value::number(4));
}

}  // namespace
}  // namespace almanor::tables
