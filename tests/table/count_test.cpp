// The record count a table keeps: every listener of a change reads the count
// the change left, whether or not anyone had read it before, and it stays
// right afterwards.

#include <gtest/gtest.h>

#include <vector>

#include "host/table/table.h"
#include "host/table/table_space.h"
#include "tests/support/temp_folder.h"

namespace almanor::table {
namespace {

const TableDef kDay = {{{"TaskNo", FieldType::Number, 0, true}, {"Name", FieldType::Alpha, 5}}, 0};

Record row(double taskNo) {
  return {Value::number(taskNo), Value::alpha("x")};
}

TEST(TableCount, ListenersAndLaterReadsSeeTheCountEachWriteLeaves) {
  almanor::testing::TempFolder dir;
  TableSpace space(dir.path());
  ASSERT_TRUE(space.create("MON.DB", kDay));
  std::shared_ptr<Table> table = *space.open("MON.DB");
  std::vector<std::int64_t> heard;
  Subscription watch = space.subscribe("MON.DB", [&] { heard.push_back(table->count()); });

  // Nobody has read the count yet: the listener is the first to.
  ASSERT_TRUE(table->insert(row(1)));
  EXPECT_EQ(table->count(), 1);
  // The count is known now: the listener must not hear the old one.
  ASSERT_TRUE(table->insert(row(2)));
  EXPECT_EQ(table->count(), 2);
  const RecordId first = *table->first();
  ASSERT_TRUE(table->remove(first));
  EXPECT_EQ(table->count(), 1);
  ASSERT_TRUE(table->insertAll({row(3), row(4)}));
  EXPECT_EQ(table->count(), 3);
  ASSERT_TRUE(table->update(*table->first(), row(9)));
  ASSERT_TRUE(table->replaceAll({row(5)}, ""));
  EXPECT_EQ(table->count(), 1);
  ASSERT_TRUE(table->clear());
  EXPECT_EQ(table->count(), 0);
  EXPECT_EQ(heard, (std::vector<std::int64_t>{1, 2, 1, 3, 3, 1, 0}));
}

}  // namespace
}  // namespace almanor::table
