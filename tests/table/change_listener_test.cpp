// What a table's listeners hear of each change: the record a write of one
// record changed, as it was and as it is, and nothing for the changes of
// many records at once.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "host/table/table.h"
#include "host/table/table_space.h"
#include "host/table/write_batch.h"
#include "tests/support/temp_folder.h"

namespace almanor::table {
namespace {

const TableDef kDay = {{{"TaskNo", FieldType::Number, 0, true}, {"Name", FieldType::Alpha, 8}}, 0};

Record row(double taskNo, std::string name) {
  return {Value::number(taskNo), Value::alpha(std::move(name))};
}

// A change as heard, or nothing for a change heard without its record.
using Heard = std::optional<RecordChange>;

void expectHeard(const Heard& heard, const Heard& wanted) {
  ASSERT_EQ(heard.has_value(), wanted.has_value());
  if (!wanted) return;
  EXPECT_EQ(heard->id, wanted->id);
  EXPECT_EQ(heard->before, wanted->before);
  EXPECT_EQ(heard->after, wanted->after);
}

TEST(TableChanges, ListenersHearWhichRecordAWriteChanged) {
  almanor::testing::TempFolder dir;
  TableSpace space(dir.path());
  ASSERT_TRUE(space.create("MON.DB", kDay));
  std::shared_ptr<Table> table = *space.open("MON.DB");
  std::vector<Heard> heard;
  int plain = 0;
  Subscription records = space.subscribeRecords("MON.DB", [&](const RecordChange* change) {
    heard.push_back(change ? Heard(*change) : std::nullopt);
  });
  Subscription counted = space.subscribe("MON.DB", [&] { ++plain; });

  const RecordId lunch = *table->insert(row(1, "Lunch"));
  const RecordId call = *table->insert(row(2, "Call"));
  ASSERT_TRUE(table->update(lunch, row(1, "Dinner")));
  ASSERT_TRUE(table->remove(call));
  EXPECT_FALSE(table->update(call, row(2, "Gone")));  // a failed write tells nothing
  ASSERT_TRUE(table->insertAll({row(3, "Gym"), row(4, "Tax")}));
  ASSERT_TRUE(table->replaceAll({row(5, "Demo")}, ""));
  ASSERT_TRUE(table->clear());
  RecordId undone = 0;
  {
    auto batch = WriteBatch::begin(table);
    ASSERT_TRUE(batch);
    undone = *table->insert(row(6, "Undone"));
  }  // undone: any record may have changed back

  const std::vector<Heard> wanted = {
      RecordChange{lunch, std::nullopt, row(1, "Lunch")},
      RecordChange{call, std::nullopt, row(2, "Call")},
      RecordChange{lunch, row(1, "Lunch"), row(1, "Dinner")},
      RecordChange{call, row(2, "Call"), std::nullopt},
      std::nullopt,
      std::nullopt,
      std::nullopt,
      RecordChange{undone, std::nullopt, row(6, "Undone")},  // inside the batch
      std::nullopt,
  };
  ASSERT_EQ(heard.size(), wanted.size());
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    SCOPED_TRACE(i);
    expectHeard(heard[i], wanted[i]);
  }
  EXPECT_EQ(plain, static_cast<int>(wanted.size()));
}

}  // namespace
}  // namespace almanor::table
