// The highest value of a field, with and without an index of its own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/table/table.h"
#include "planner/tables/system_tables.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"
#include "tests/table/index_names.h"

namespace almanor::table {
namespace {

Date day(unsigned d) {
  return *Date::fromYmd(1994, 8, d);
}

TEST(HighestValue, OfNumbersAndDatesWithOrWithoutAnIndex) {
  testing::TempFolder dir;
  TableSpace space(dir.path());
  ASSERT_TRUE(space.create("CHORE.DB", tables::definitionOf("CHORE.DB")));
  auto t = *space.open("CHORE.DB");
  const std::size_t taskNo = *t->definition().fieldIndex("TaskNo");
  const std::size_t finished = *t->definition().fieldIndex("Finished");
  // An empty table gives a blank value, not an error.
  EXPECT_TRUE(t->highest(taskNo)->isBlank());  // no record
  // The highest task number, 40, and the latest date, the 20th, sit in different records, and
  // neither was inserted last. Two records have no finishing date.
  for (const auto& [done, number] : {std::pair{Value(), 12.0},
                                     {Value::date(day(20)), 9.0},
                                     {Value::date(day(3)), 40.0},
                                     {Value(), 7.0}}) {
    ASSERT_TRUE(t->insert(testing::record("CHORE.DB", {{"Finished", done},
                                                       {"Rank", Value::alpha("1")},
                                                       {"Created", Value::date(day(1))},
                                                       {"TaskNo", Value::number(number)},
                                                       {"Name", Value::alpha("Item")}})));
  }
  // The index is added at the end of the first pass, so the same two questions are asked without
  // it and then with it. Finished never gets an index of its own.
  for (bool indexed : {false, true}) {
    EXPECT_EQ(*t->highest(taskNo), Value::number(40)) << indexed;
    EXPECT_EQ(*t->highest(finished), Value::date(day(20))) << indexed;  // blanks lowest
    ASSERT_TRUE(t->addIndex(taskNo));
  }
  ASSERT_TRUE(t->addIndex(taskNo));  // once is enough
  // addIndex has run three times by now, yet the file holds a single index.
  EXPECT_EQ(testing::indexesOf(dir.path() / "CHORE.DB"),
            (std::vector<std::string>{"records_by_TaskNo"}));
  // The index follows every write.
  ASSERT_TRUE(t->remove(*t->find(taskNo, Value::number(40))));
  // With 40 gone, 12 is the highest of 12, 9 and 7; a stale index would still answer 40.
  EXPECT_EQ(*t->highest(taskNo), Value::number(12));
  // A text field is refused with an error instead of an answer.
  EXPECT_FALSE(t->highest(*t->definition().fieldIndex("Name")));  // text: not by value
}

}  // namespace
}  // namespace almanor::table
