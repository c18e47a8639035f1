/*
 * Fills the diary, to-do and counter tables with the fixed records that the tests start from.
 * Small builders turn literals into records, and seedDataSet inserts them a table at a time, then
 * sets LastTaskNo to 30. The seeded numbers 3, 5, 6, 20 and 21 differ and stay below that counter,
 * so numbers counted on from 30 cannot meet them.
 */
#include "tests/companions/data_set.h"

#include <gtest/gtest.h>

#include "host/table/table.h"
#include "tests/support/records.h"

namespace almanor::companions {
namespace {

Value day(const char* iso) {
  return Value::date(testing::isoDate(iso));
}

// The creation date comes as a Value, not as text, so that a caller can leave it blank with
// Value().
table::Record appointment(const char* date, const char* rank, const char* name, double taskNo,
                          Value created) {
  return testing::record("DIARY.DB", {{"Date", day(date)},
                                      {"Rank", Value::alpha(rank)},
                                      {"Name", Value::alpha(name)},
                                      {"TaskNo", Value::number(taskNo)},
                                      {"Created", std::move(created)}});
}

// Leaves Finished out, which is what makes the item open.
table::Record openChore(const char* rank, const char* name, double taskNo) {
  return testing::record("CHORE.DB", {{"Rank", Value::alpha(rank)},
                                      {"Created", day("1994-08-01")},
                                      {"TaskNo", Value::number(taskNo)},
                                      {"Name", Value::alpha(name)}});
}

}  // namespace

// The tables are open only while they are filled.
void seedDataSet(table::TableSpace& space) {
  auto diary = space.open("DIARY.DB");
  ASSERT_TRUE(diary);
  ASSERT_TRUE((*diary)->insertAll({
      appointment("1994-08-16", "", "Dentist", 5, Value()),
      appointment("1994-08-16", "", "Lunch", 6, Value()),
      appointment("1994-08-18", "1", "Meeting", 3, day("1994-08-01")),
  }));
  auto chore = space.open("CHORE.DB");
  ASSERT_TRUE(chore);
  ASSERT_TRUE(
      (*chore)->insertAll({openChore("1", "Buy stamps", 20), openChore("2", "Call Bob", 21)}));
  testing::updateFirst(space, "VAR.DB", {{"LastTaskNo", Value::number(30)}});
}

}  // namespace almanor::companions
