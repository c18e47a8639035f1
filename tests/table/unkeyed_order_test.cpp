// Unkeyed tables keep the order in which records were inserted, also when
// records go in between others.

#include <gtest/gtest.h>

#include "host/table/table.h"
#include "host/table/table_space.h"
#include "host/table/tcursor.h"
#include "tests/support/temp_folder.h"

namespace almanor::table {
namespace {

// One cursor inserts numbers into a table without a key, and numbers() reads them back through a
// separate table handle in table order. The cursor enters edit mode once, in SetUp, and the tests
// rely on it staying there across post(). A pending record has to be posted, or the edit ended,
// before the numbers are compared.
class UnkeyedTable : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(space.create("LIST.DB", {{{"N", FieldType::Number, 0}}, 0}));
    ASSERT_TRUE(cursor.open(space, "LIST.DB"));
    ASSERT_TRUE(cursor.edit());
  }
  void append(double n) {
    // Insertion happens after the current record, so the cursor must go to the end first. This
    // also has to succeed on the empty table.
    ASSERT_TRUE(cursor.end());
    ASSERT_TRUE(cursor.insertAfterRecord());
    ASSERT_TRUE(cursor.setField("N", Value::number(n)));
    ASSERT_TRUE(cursor.post());
  }
  std::vector<double> numbers() {
    std::vector<double> out;
    auto t = *space.open("LIST.DB");
    for (auto id = t->first(); id; id = t->next(*id)) out.push_back(*(*t->read(*id))[0].number());
    return out;
  }

  testing::TempFolder dir;
  TableSpace space{dir.path()};
  TCursor cursor;
};

TEST_F(UnkeyedTable, InsertAfterRecordGoesRightAfterTheCurrentOne) {
  for (double n : {3, 1, 2}) append(n);
  ASSERT_TRUE(cursor.home());
  ASSERT_TRUE(cursor.insertAfterRecord());
  EXPECT_TRUE(cursor.field("N")->isBlank());
  ASSERT_TRUE(cursor.setField("N", Value::number(10)));
  // Starting another insert stores the pending 10 first; no post() is needed between the two.
  ASSERT_TRUE(cursor.insertAfterRecord());  // after the one just made
  ASSERT_TRUE(cursor.setField("N", Value::number(11)));
  ASSERT_TRUE(cursor.endEdit());
  // Record numbers start at 1: after 3 and 10, the new 11 is the third.
  EXPECT_EQ(cursor.recNo(), 3);
  EXPECT_EQ(numbers(), (std::vector<double>{3, 10, 11, 1, 2}));
  auto t = *space.open("LIST.DB");
  ASSERT_TRUE(t->insert({Value::number(0)}, 0).ok());  // at the start
  EXPECT_EQ(numbers().front(), 0);
}

TEST_F(UnkeyedTable, ManyInsertsIntoOneGapKeepTheirOrder) {
  append(-1);
  append(-2);
  ASSERT_TRUE(cursor.home());
  std::vector<double> expected{-1};
  // Halving the space between 1 and 2 towards 2, for instance, leaves no new double after about 52
  // steps, so 600 inserts test the order well past such a limit.
  for (int i = 0; i < 600; ++i) {  // each after the one before: the gap keeps halving
    const double n = i;
    ASSERT_TRUE(cursor.insertAfterRecord());
    ASSERT_TRUE(cursor.setField("N", Value::number(n)));
    expected.push_back(n);
  }
  // Only the last record is still pending here.
  ASSERT_TRUE(cursor.post());
  expected.push_back(-2);
  EXPECT_EQ(numbers(), expected);
}

TEST_F(UnkeyedTable, EqualRowsAreKept) {
  append(5);
  append(5);
  // Without a key, equal records do not collide.
  EXPECT_EQ(numbers(), (std::vector<double>{5, 5}));
}

}  // namespace
}  // namespace almanor::table
