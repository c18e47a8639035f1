// Cursors over DIARY.DB: seeking dates, walking, pending changes, several
// cursors on one table, scans, pattern search and sorted copies.

#include <gtest/gtest.h>

#include "host/table/table.h"
#include "host/table/tcursor.h"
#include "planner/tables/system_tables.h"
#include "tests/support/temp_folder.h"

namespace almanor::table {
namespace {

Date day(unsigned d) {
  return *Date::fromYmd(1994, 8, d);
}

// Six appointments, with the cursor c opened on the first of them. They are inserted slightly out
// of key order: on the 17th "Meeting" goes in before "Call Bob" but comes after it in the table.
class TableCursor : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(space.create("DIARY.DB", tables::definitionOf("DIARY.DB")));
    auto t = *space.open("DIARY.DB");
    // TaskNo: the day times ten plus a running number.
    const std::pair<unsigned, const char*> rows[] = {{15, "Dentist"}, {15, "dinner"},
                                                     {17, "Meeting"}, {17, "Call Bob"},
                                                     {19, "Flight"},  {22, "Review"}};
    double n = 0;
    for (const auto& [d, name] : rows) {
      // With n counting from 1, the task numbers are 151, 152, 173, 174, 195 and 226; tests below
      // look records up by 174 and 226.
      Record r{Value::date(day(d)),
               Value(),
               Value::alpha(name),
               Value::number(d * 10 + ++n),
               Value(),
               Value(),
               Value(),
               Value(),
               Value()};
      ASSERT_TRUE(t->insert(r).ok());
    }
    ASSERT_TRUE(c.open(space, "DIARY.DB"));
  }
  std::string name() { return c.field("Name")->toText(); }

  // Members are destroyed in reverse order: the cursor goes before the space it was opened from,
  // and the space before its folder.
  testing::TempFolder dir;
  TableSpace space{dir.path()};
  TCursor c;
};

TEST_F(TableCursor, QlocateFindsTheFirstRecordOfADay) {
  ASSERT_TRUE(c.qlocate(Value::date(day(17))));
  EXPECT_EQ(name(), "Call Bob");
  EXPECT_FALSE(c.qlocate(Value::date(day(16))));
  EXPECT_FALSE(c.qlocate(Value::alpha("not a date")));
  ASSERT_TRUE(c.qlocate(Value::date(day(15))));
  std::vector<std::string> week;
  do {
    // The break leaves the cursor standing on "Review" of the 22nd, the last record. That is why
    // eot is still false after the loop and turns true only when the next step fails.
    if (*c.field("Date")->asDate() > day(21)) break;
    week.push_back(name());
  } while (c.nextRecord());
  EXPECT_EQ(week, (std::vector<std::string>{"Dentist", "dinner", "Call Bob", "Meeting", "Flight"}));
  EXPECT_FALSE(c.eot());
  EXPECT_FALSE(c.nextRecord());
  EXPECT_TRUE(c.eot());
}

TEST_F(TableCursor, WalksBothWaysAndByRecordNumber) {
  EXPECT_EQ(c.nRecords(), 6);
  EXPECT_EQ(c.recNo(), 1);
  ASSERT_TRUE(c.end());
  EXPECT_EQ(name(), "Review");
  EXPECT_EQ(c.recNo(), 6);
  ASSERT_TRUE(c.priorRecord());
  EXPECT_EQ(name(), "Flight");
  ASSERT_TRUE(c.moveToRecNo(2));
  EXPECT_EQ(name(), "dinner");
  // There are six records, so 7 is out of range; a refused move leaves the cursor where it was.
  EXPECT_FALSE(c.moveToRecNo(7));
  EXPECT_EQ(name(), "dinner");
  ASSERT_TRUE(c.priorRecord());
  // Reaching the first record does not set bot. It takes a failed step back from there, just as
  // eot needs a failed step forward.
  EXPECT_FALSE(c.bot());
  EXPECT_FALSE(c.priorRecord());
  EXPECT_TRUE(c.bot());
  EXPECT_EQ(name(), "Dentist");  // stays on the first record
  ASSERT_TRUE(c.end());
  ASSERT_TRUE(c.home());
  EXPECT_EQ(c.recNo(), 1);
}

TEST_F(TableCursor, CursorsShareChangesAndNotify) {
  int changes = 0;
  Subscription watch = space.subscribe("diary.db", [&] { ++changes; });
  TCursor other;
  ASSERT_TRUE(other.open(space, "DIARY.DB"));
  ASSERT_TRUE(c.edit());
  ASSERT_TRUE(c.setField("Name", Value::alpha("Dentist at 9")));
  EXPECT_EQ(other.field("Name")->toText(), "Dentist");  // not written yet
  EXPECT_EQ(changes, 0);
  ASSERT_TRUE(c.nextRecord());  // leaving the record writes it
  EXPECT_EQ(other.field("Name")->toText(), "Dentist at 9");
  EXPECT_EQ(changes, 1);
  ASSERT_TRUE(other.edit());
  // The cursor lands on the record that followed the deleted one.
  ASSERT_TRUE(other.deleteRecord());
  EXPECT_EQ(other.field("Name")->toText(), "dinner");
  EXPECT_EQ(c.nRecords(), 5);
  EXPECT_EQ(changes, 2);
  // Ending the subscription first keeps the count at 2 although emptying the table is a change
  // too.
  watch.reset();
  ASSERT_TRUE(other.empty());
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(c.isEmpty());
  EXPECT_TRUE(other.eot());
}

TEST_F(TableCursor, ScanAndPatternSearch) {
  std::vector<std::string> seen;
  // The filter looks for a lower-case e, which leaves out "Call Bob" and "Flight"; the action runs
  // on the rest in table order.
  ASSERT_TRUE(c.scan(
      [](const TCursor& t) { return t.field("Name")->toText().find('e') != std::string::npos; },
      [&](TCursor& t) {
        seen.push_back(t.field("Name")->toText());
        return Status();
      }));
  EXPECT_EQ(seen, (std::vector<std::string>{"Dentist", "dinner", "Meeting", "Review"}));

  // Two dots stand for any run of characters, and neither field names nor texts are matched by
  // case. locateNextPattern searches on after the current record, so the second call passes
  // "Dentist" and the third finds nothing.
  ASSERT_TRUE(c.locatePattern("name", "d.."));
  EXPECT_EQ(name(), "Dentist");
  ASSERT_TRUE(c.locateNextPattern("name", "D.."));
  EXPECT_EQ(name(), "dinner");
  EXPECT_FALSE(c.locateNextPattern("name", "D.."));
  ASSERT_TRUE(c.locatePattern("Name", "..ee.."));
  EXPECT_EQ(name(), "Meeting");
  EXPECT_FALSE(c.locatePattern("Name", "meet"));  // the whole text must match
  ASSERT_TRUE(c.locate("TaskNo", Value::number(226)));
  EXPECT_EQ(name(), "Review");
}

TEST_F(TableCursor, SortToDescendingKeepsTableOrderAmongEquals) {
  // True asks for descending order. Equal dates are not reversed: "Call Bob" still precedes
  // "Meeting", as in the source table.
  ASSERT_TRUE(c.sortTo("$TEMP.DB", {{"Date", true}}));
  TCursor sorted;
  ASSERT_TRUE(sorted.open(space, "$TEMP.DB"));
  // The copy has no key, since a key would put the records back into an order of its own.
  EXPECT_FALSE(sorted.definition().keyed());
  std::vector<std::string> names;
  do names.push_back(sorted.field("Name")->toText());
  while (sorted.nextRecord());
  EXPECT_EQ(names, (std::vector<std::string>{"Review", "Flight", "Call Bob", "Meeting", "Dentist",
                                             "dinner"}));
  // The target must be closed before it can be replaced; the last check shows the refusal while it
  // is open.
  ASSERT_TRUE(sorted.close());
  ASSERT_TRUE(c.sortTo("$TEMP.DB", {{"Name", false}}));  // replaces it
  ASSERT_TRUE(sorted.open(space, "$TEMP.DB"));
  EXPECT_EQ(sorted.field("Name")->toText(), "Call Bob");
  EXPECT_FALSE(c.sortTo("$TEMP.DB", {{"Name", false}}));  // open: refused
}

TEST_F(TableCursor, AFailedWriteKeepsThePendingChange) {
  ASSERT_TRUE(c.edit());
  // Give the first record the key of "Call Bob" on the 17th.
  ASSERT_TRUE(c.setField("Name", Value::alpha("Call Bob")));
  ASSERT_TRUE(c.setField("Date", Value::date(day(17))));
  // The date of the 17th, the name and 174 (17 * 10 + 4) now match the key of "Call Bob" in full,
  // rank being blank in both.
  ASSERT_TRUE(c.setField("TaskNo", Value::number(174)));
  // Leaving the record tries to write it first. The key clash stops the move, and the cursor stays
  // in edit mode with the rejected values still pending.
  EXPECT_FALSE(c.nextRecord());
  EXPECT_FALSE(c.endEdit());
  EXPECT_TRUE(c.isEdit());
  EXPECT_EQ(c.field("TaskNo")->number(), 174);
  ASSERT_TRUE(c.setField("TaskNo", Value::number(500)));
  // Closing writes the pending change, now that 500 makes the key unique again; the reopened
  // cursor finds it in the table.
  ASSERT_TRUE(c.close());
  ASSERT_TRUE(c.open(space, "DIARY.DB"));
  ASSERT_TRUE(c.locate("TaskNo", Value::number(500)));
  EXPECT_EQ(c.field("Date")->asDate(), day(17));
}

}  // namespace
}  // namespace almanor::table
