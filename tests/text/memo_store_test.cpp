// Every memo the table engine writes, by insert, update or a cursor, is
// stored as the memo sanitizer leaves it.

#include <gtest/gtest.h>

#include "host/table/table.h"
#include "host/table/table_space.h"
#include "host/table/tcursor.h"
#include "tests/support/temp_folder.h"

namespace almanor::table {
namespace {

// Writes one memo with unwanted markup by insert, by update and through a cursor, and expects the
// same cleaned text from each. The image and the script go, the script with its content, while the
// paragraph and bold tags stay.
constexpr const char* kHostile =
    "<p>Bring<img src=\"/etc/passwd\"> <b>X-rays</b><script>alert(1)</script></p>";
constexpr const char* kClean = "<p>Bring <b>X-rays</b></p>";

TEST(MemoStore, EveryWriteStoresTheSanitizedMemo) {
  almanor::testing::TempFolder dir;
  TableSpace space{dir.path()};
  const TableDef def{{{"Name", FieldType::Alpha, 20}, {"Notes", FieldType::Memo, 0}}, 1};
  ASSERT_TRUE(space.create("NOTES.DB", def));
  auto table = *space.open("NOTES.DB");

  const auto inserted = table->insert({Value::alpha("a"), Value::memo(kHostile)});
  ASSERT_TRUE(inserted);
  EXPECT_EQ((*table->read(*inserted))[1], Value::memo(kClean)) << "insert";

  const auto other = table->insert({Value::alpha("b"), Value()});
  ASSERT_TRUE(other);
  // The value is Alpha but the field is Memo: cleaning has to follow the field's type, and the
  // value reads back as a memo.
  ASSERT_TRUE(table->update(*other, {Value::alpha("b"), Value::alpha(kHostile)}));
  EXPECT_EQ((*table->read(*other))[1], Value::memo(kClean)) << "update, from an alpha value";

  TCursor cursor;
  ASSERT_TRUE(cursor.open(space, "NOTES.DB"));
  ASSERT_TRUE(cursor.edit());
  // The unclosed table tags are dropped but their text stays, so "more" follows the cleaned
  // paragraph.
  ASSERT_TRUE(cursor.setField("Notes", Value::memo(std::string(kHostile) + "<table><tr><td>more")));
  // Ending the edit writes the pending record; the cursor opened on the first one, "a".
  ASSERT_TRUE(cursor.endEdit());
  EXPECT_EQ((*table->read(*inserted))[1], Value::memo(std::string(kClean) + "more")) << "cursor";
}

}  // namespace
}  // namespace almanor::table
