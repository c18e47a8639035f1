// Two views of one record: each write takes only the fields its view
// changed, laid over the record as stored at that moment.

#include "host/table/record_changes.h"

#include <gtest/gtest.h>

#include "host/table/table.h"
#include "host/table/tcursor.h"
#include "planner/tables/system_tables.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"

namespace almanor::table {
namespace {

// The merge rule is tested first on bare records, then through two cursors open on the same
// DIARY.DB record. Where both cursors write, late begins its edit first and ends it last, so its
// copy of the record is out of date by the time it writes. The results are read back through a
// separate table handle.
Date day(unsigned d) {
  return *Date::fromYmd(1994, 8, d);
}

TEST(RecordChanges, OnlyTheFieldsAViewChangedAreLaidOverTheStoredRecord) {
  // These are the record as the view loaded it and as it stands now, after another writer changed
  // the second and third fields.
  const Record read{Value::alpha("a"), Value::number(1), Value()};
  const Record stored{Value::alpha("a"), Value::number(7), Value::alpha("other")};
  // Unchanged fields take what is stored; a change of case or of type counts.
  EXPECT_EQ(mergeChanges(read, read, stored), stored);
  EXPECT_EQ(mergeChanges(read, {Value::alpha("A"), Value::number(1), Value()}, stored),
            (Record{Value::alpha("A"), Value::number(7), Value::alpha("other")}));
  // Both sides changed the third field here, and the view's "mine" wins over "other".
  EXPECT_EQ(mergeChanges(read, {Value::alpha("a"), Value::number(1), Value::alpha("mine")}, stored),
            (Record{Value::alpha("a"), Value::number(7), Value::alpha("mine")}));
  // Blanking a field is a change like any other, so the stored "a" does not come back. Short 1
  // differs from Number 1 by type alone, yet it is taken in place of the stored 7.
  const Record blanked = mergeChanges(read, {Value(), Value::shortInt(1), Value()}, stored);
  EXPECT_TRUE(blanked[0].isBlank());
  EXPECT_EQ(blanked[1].type(), FieldType::Short);
}

class TwoCursors : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(space.create("DIARY.DB", tables::definitionOf("DIARY.DB")));
    auto t = *space.open("DIARY.DB");
    ASSERT_TRUE(t->insert(testing::record("DIARY.DB", {{"Date", Value::date(day(16))},
                                                       {"Name", Value::alpha("Dentist")},
                                                       {"TaskNo", Value::number(1)}})));
    // The record is inserted before the cursors open because the tests call edit() straight away,
    // without moving to a record first.
    ASSERT_TRUE(early.open(space, "DIARY.DB"));
    ASSERT_TRUE(late.open(space, "DIARY.DB"));
  }

  // Reads the first record, which is enough because the fixture's table holds just one.
  Record stored() {
    auto t = *space.open("DIARY.DB");
    return *t->read(*t->first());
  }

  testing::TempFolder dir;
  TableSpace space{dir.path()};
  TCursor early, late;
};

TEST_F(TwoCursors, ALatePendingChangeKeepsWhatTheOtherWrote) {
  ASSERT_TRUE(late.edit());
  ASSERT_TRUE(late.setField("Desc", Value::memo("<p>Bring X-rays</p>")));
  ASSERT_TRUE(early.edit());
  ASSERT_TRUE(early.setField("Created", Value::date(day(1))));
  // Changing the key must not make the pending cursor lose its record: late still has to find it
  // under the new name, both to show it and to write to it.
  ASSERT_TRUE(early.setField("Name", Value::alpha("Dentist at 9")));  // a key field
  ASSERT_TRUE(early.endEdit());
  // The pending cursor shows the other's write beside its own change.
  EXPECT_EQ(late.field("Created")->asDate(), day(1));
  EXPECT_EQ(late.field("Name")->toText(), "Dentist at 9");
  EXPECT_EQ(late.field("Desc")->text(), "<p>Bring X-rays</p>");
  ASSERT_TRUE(late.endEdit());
  const Record now = stored();
  // Positions 2, 4 and 5 are Name, Created and Desc. The first two come from early, the last from
  // late.
  EXPECT_EQ(now[2], Value::alpha("Dentist at 9"));
  EXPECT_EQ(now[4].asDate(), day(1));
  EXPECT_EQ(now[5].text(), "<p>Bring X-rays</p>");
}

TEST_F(TwoCursors, AChangeOfTheSameFieldIsWonByTheLaterWrite) {
  ASSERT_TRUE(late.edit());
  ASSERT_TRUE(late.setField("Created", Value::date(day(3))));
  ASSERT_TRUE(early.edit());
  ASSERT_TRUE(early.setField("Created", Value::date(day(1))));
  ASSERT_TRUE(early.endEdit());
  // The cursor's own pending day 3 stays visible although day 1 is already stored.
  EXPECT_EQ(late.field("Created")->asDate(), day(3));
  ASSERT_TRUE(late.endEdit());
  EXPECT_EQ(stored()[4].asDate(), day(3));
}

TEST_F(TwoCursors, AWriteThatChangesNothingIsNoWrite) {
  auto t = *space.open("DIARY.DB");
  const auto generation = t->generation();
  ASSERT_TRUE(late.edit());
  // Name is set to the value it already has, so the merge gives back the stored record and the
  // table's generation must not move.
  ASSERT_TRUE(late.setField("Name", Value::alpha("Dentist")));
  ASSERT_TRUE(late.endEdit());
  EXPECT_EQ(t->generation(), generation);
}

}  // namespace
}  // namespace almanor::table
