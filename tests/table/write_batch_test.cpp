// Many writes in one transaction (a write batch), the seek to the first key
// at or after a value, and tables that commit without waiting for the disk.

#include "host/table/write_batch.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/table/table.h"
#include "host/table/table_space.h"
#include "host/table/table_writer.h"
#include "host/table/tcursor.h"
#include "tests/support/temp_folder.h"

namespace almanor::table {
namespace {

// Keyed on the date, then the name.
const TableDef kDays = {{{"Date", FieldType::Date, 0, true}, {"Name", FieldType::Alpha, 20}}, 2};

// The values follow the field order of kDays, because a Record is addressed by position; `days` is
// a plain day count, so day(11, ...) falls right after day(10, ...).
Record day(int days, std::string name) {
  return {Value::date(Date::fromDays(days)), Value::alpha(std::move(name))};
}

// The list is in table order, which for kDays means by date and then by name, so comparing it
// checks the order of the records as well as their presence.
std::vector<std::string> names(const Table& table) {
  std::vector<std::string> out;
  (void)table.forEach([&](RecordId, const Record& r) {
    out.push_back(r[1].toText());
    return Status();
  });
  return out;
}

class WriteBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(space_->create("DAYS.DB", kDays));
    table_ = *space_->open("DAYS.DB");
    ASSERT_TRUE(table_->insert(day(10, "kept")));
  }
  // What the file holds, read by a process of its own would see it.
  std::vector<std::string> stored() {
    // The handle goes first and the space is replaced next, so the read goes through newly opened
    // objects. Afterwards table_ is null, which is why a test calls this last and closes its
    // cursors before it.
    table_.reset();
    space_ = std::make_unique<TableSpace>(dir_.path());
    return names(**space_->open("DAYS.DB"));
  }

  // The folder is declared before the space because the space's initializer takes its path;
  // destruction runs the other way, so the table and the space are gone before the folder is.
  almanor::testing::TempFolder dir_;
  std::unique_ptr<TableSpace> space_ = std::make_unique<TableSpace>(dir_.path());
  std::shared_ptr<Table> table_;
};

TEST_F(WriteBatchTest, EveryWriteThroughTheTableJoinsTheBatchAndAFailedOneChangesNothing) {
  auto batch = WriteBatch::begin(table_);
  ASSERT_TRUE(batch);
  ASSERT_TRUE(table_->insert(day(11, "table")));
  TCursor cursor;
  ASSERT_TRUE(cursor.open(*space_, "DAYS.DB"));
  ASSERT_TRUE(cursor.edit());
  // The cursor asks for a place after the current record, but the key decides: the record dated 12
  // is expected after the one dated 11.
  ASSERT_TRUE(cursor.insertAfterRecord());
  ASSERT_TRUE(cursor.setField("Date", Value::date(Date::fromDays(12))));
  ASSERT_TRUE(cursor.setField("Name", Value::alpha("cursor")));
  ASSERT_TRUE(cursor.post());
  // A key violation and a blank key: refused, and the batch goes on.
  EXPECT_FALSE(table_->insert(day(10, "kept")));
  EXPECT_FALSE(table_->insert({Value(), Value::alpha("blank")}));
  ASSERT_TRUE(table_->insert(day(13, "after")));
  ASSERT_TRUE(cursor.close());
  // One record from SetUp and three written in the batch; the two refused inserts must not be
  // counted.
  EXPECT_EQ(table_->count(), 4);
  ASSERT_TRUE(batch->commit());
  EXPECT_EQ(stored(), (std::vector<std::string>{"kept", "table", "cursor", "after"}));
}

TEST_F(WriteBatchTest, ABatchThatEndsWithoutCommitLeavesNoTraceInFileCountOrCursors) {
  TCursor cursor, walker;
  ASSERT_TRUE(cursor.open(*space_, "DAYS.DB"));
  ASSERT_TRUE(walker.open(*space_, "DAYS.DB"));
  int heard = 0;
  Subscription watch = space_->subscribe("DAYS.DB", [&] { ++heard; });
  {
    // The batch lives in this inner block, so its destructor runs at the closing brace with no
    // commit before it, and that is what undoes the writes.
    auto batch = WriteBatch::begin(table_);
    ASSERT_TRUE(batch);
    ASSERT_TRUE(table_->insert(day(11, "undone")));
    ASSERT_TRUE(table_->insert(day(12, "undone too")));
    // The name is part of the key too, but the date 10 stays the lowest, so the changed record is
    // still the first and `cursor` still stands on it.
    ASSERT_TRUE(table_->update(*table_->first(), day(10, "changed")));
    EXPECT_EQ(cursor.field("Name").value().toText(), "changed");
    EXPECT_EQ(table_->count(), 3);
    // A walk that stands between the records written.
    ASSERT_TRUE(walker.nextRecord());
    EXPECT_EQ(walker.field("Name").value().toText(), "undone");
    // Notices of the writes themselves are cleared here, so a count above zero after the block can
    // come only from the undoing.
    heard = 0;
  }
  EXPECT_GE(heard, 1);
  EXPECT_EQ(table_->count(), 1);
  EXPECT_EQ(cursor.field("Name").value().toText(), "kept");
  EXPECT_TRUE(cursor.nextRecord() == false && cursor.eot());
  // The walker stood on a record that existed just inside the batch; it must give no value rather
  // than that of a neighbour, and home() puts it back on a record.
  EXPECT_FALSE(walker.field("Name")) << "a record that is gone";
  ASSERT_TRUE(walker.home());
  EXPECT_EQ(walker.field("Name").value().toText(), "kept");
  EXPECT_FALSE(walker.nextRecord());
  ASSERT_TRUE(cursor.close());
  ASSERT_TRUE(walker.close());
  EXPECT_EQ(stored(), (std::vector<std::string>{"kept"}));
}

TEST(TableSeek, TheFirstRecordAtOrAfterAValueOfTheFirstKeyField) {
  almanor::testing::TempFolder dir;
  TableSpace space(dir.path());
  ASSERT_TRUE(space.create("DAYS.DB", kDays));
  auto table = *space.open("DAYS.DB");
  // Inserted out of order on purpose: table order is a (10), b (12), c (12), d (15). A seek from
  // 11 or 12 must therefore give b, the first of the two records dated 12, and a seek from 16 runs
  // past the end.
  ASSERT_TRUE(table->insertAll({day(15, "d"), day(12, "c"), day(10, "a"), day(12, "b")}));
  const struct {
    int from;
    std::optional<std::string> found;
  } cases[] = {{9, "a"}, {10, "a"}, {11, "b"}, {12, "b"}, {13, "d"}, {15, "d"}, {16, std::nullopt}};
  for (const auto& c : cases) {
    const std::optional<RecordId> id = table->seekAtOrAfter(Value::date(Date::fromDays(c.from)));
    std::optional<std::string> name;
    if (id) name = table->read(*id).value()[1].toText();
    EXPECT_EQ(name, c.found) << "from day " << c.from;
  }
  // The same fields with no key: the record dated 10 does lie after day 1, yet a table without a
  // key has no first key field to seek by and answers nothing.
  ASSERT_TRUE(space.create("LIST.DB", {kDays.fields, 0}));
  ASSERT_TRUE((*space.open("LIST.DB"))->insert(day(10, "a")));
  EXPECT_EQ((*space.open("LIST.DB"))->seekAtOrAfter(Value::date(Date::fromDays(1))), std::nullopt);
}

TEST(RebuiltTables, CommitWithoutWaitingForTheDiskAndNoOtherTableDoes) {
  almanor::testing::TempFolder dir;
  TableSpace space(dir.path());
  for (const char* file : {"USER.DB", "REP.DB", "OPEN.DB"}) ASSERT_TRUE(space.create(file, kDays));
  auto open = *space.open("OPEN.DB");
  // This handle is opened before the marking, so the later check on it shows that marking reaches
  // a table already open.
  EXPECT_TRUE(open->waitsForDisk());
  space.markRebuilt("rep.db");  // names match without regard to case
  space.markRebuilt("OPEN.DB");
  EXPECT_FALSE(open->waitsForDisk()) << "a table open when marked";
  EXPECT_FALSE((*space.open("REP.DB"))->waitsForDisk()) << "a table opened after";
  EXPECT_TRUE((*space.open("USER.DB"))->waitsForDisk());
  ASSERT_TRUE(writeNewTable(space, "ANSWER.DB", kDays, {day(1, "a")}));
  EXPECT_FALSE((*space.open("ANSWER.DB"))->waitsForDisk()) << "a table written whole";
}

}  // namespace
}  // namespace almanor::table
