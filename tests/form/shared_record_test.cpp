// Several views of one record (forms' bound tables, table cursors): each
// post writes only the fields its view changed, into the record as stored
// then, and a locked view shows what the others wrote in the other fields.

#include "form_test_support.h"
#include "host/table/tcursor.h"

namespace almanor::form::test {
namespace {

constexpr std::size_t kTaskNo = 0, kName = 1, kDue = 2;

Value day(unsigned d) {
  return Value::date(*Date::fromYmd(1994, 8, d));
}

class SharedRecordTest : public FormTest {
 protected:
  void SetUp() override { makeItems(); }

  // The first record as its fields show.
  std::vector<std::string> first() {
    auto t = *space_.open("ITEMS.DB");
    const table::Record record = *t->read(*t->first());
    std::vector<std::string> texts;
    for (const Value& v : record) texts.push_back(v.toText());
    return texts;
  }
};

TEST_F(SharedRecordTest, AStaleViewPostedLateKeepsWhatAnotherViewPosted) {
  BoundTable early("ITEMS.DB"), late("ITEMS.DB");
  ASSERT_TRUE(early.open(space_, nullptr));
  ASSERT_TRUE(late.open(space_, nullptr));
  ASSERT_TRUE(late.setField(kDue, day(20)));  // locked from here on
  ASSERT_TRUE(early.setField(kName, Value::alpha("Able")));
  ASSERT_TRUE(early.setField(kTaskNo, Value::number(15)));  // the key: the record moves
  ASSERT_TRUE(early.post());
  EXPECT_TRUE(late.locked());
  EXPECT_EQ(late.value(kName).toText(), "Able");  // shown while locked
  EXPECT_EQ(late.value(kDue).toText(), "08/20/94");
  ASSERT_TRUE(late.post());
  EXPECT_EQ(first(), (std::vector<std::string>{"15", "Able", "08/20/94"}));
  EXPECT_EQ(rows(), 3);
}

TEST_F(SharedRecordTest, AFormAndACursorEachWriteOnlyTheirOwnChange) {
  Form& probe = open("probe.FDL");
  ASSERT_TRUE(probe.edit());
  ASSERT_TRUE(at(probe, "FieldGroup.Due").setValue(day(20)));
  table::TCursor cursor;
  ASSERT_TRUE(cursor.open(space_, "ITEMS.DB"));
  ASSERT_TRUE(cursor.edit());
  ASSERT_TRUE(cursor.setField("Name", Value::alpha("Able")));
  ASSERT_TRUE(cursor.endEdit());
  EXPECT_EQ(at(probe, "FieldGroup.Name").displayText(), "Able");
  ASSERT_TRUE(probe.postRecord());
  EXPECT_EQ(first(), (std::vector<std::string>{"10", "Able", "08/20/94"}));

  // The other way round: the cursor's change is the stale one.
  ASSERT_TRUE(cursor.edit());
  ASSERT_TRUE(cursor.setField("Due", day(21)));
  ASSERT_TRUE(at(probe, "FieldGroup.Name").setValue(Value::alpha("Alfa")));
  ASSERT_TRUE(probe.postRecord());
  EXPECT_EQ(cursor.field("Name")->toText(), "Alfa");
  ASSERT_TRUE(cursor.endEdit());
  EXPECT_EQ(first(), (std::vector<std::string>{"10", "Alfa", "08/21/94"}));
}

// A view whose record another view deletes goes on with the record that
// followed it, whatever was written before it meanwhile.
TEST_F(SharedRecordTest, AViewWhoseRecordIsDeletedGoesOnWithTheFollowingOne) {
  BoundTable view("ITEMS.DB");
  ASSERT_TRUE(view.open(space_, nullptr));
  auto t = *space_.open("ITEMS.DB");
  view.moveTo(t->next(*t->first()));  // Bravo
  ASSERT_EQ(view.value(kName).toText(), "Bravo");
  addItem(15, "Before");
  const auto bravo = *view.current();
  ASSERT_TRUE(t->remove(bravo));
  view.refresh();
  EXPECT_EQ(view.value(kName).toText(), "Charlie");

  // The last record deleted: the view goes to the new last one.
  ASSERT_TRUE(t->remove(*view.current()));
  view.refresh();
  EXPECT_EQ(view.value(kName).toText(), "Before");
}

}  // namespace
}  // namespace almanor::form::test
