// The UID and Modified of the user's records: a record gets a UID when it is
// first written and keeps it through every edit, while Modified follows the
// last write; a folder written before the fields existed gets them filled.

#include "planner/tables/identity.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "host/table/table.h"
#include "host/table/table_space.h"
#include "host/table/tcursor.h"
#include "planner/tables/data_check.h"
#include "planner/tables/system_tables.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"

namespace almanor::tables {
namespace {

using std::chrono::sys_seconds;

sys_seconds at(int day, int hour) {
  return std::chrono::sys_days{std::chrono::year{2026} / 1 / day} + std::chrono::hours{hour};
}

std::string field(const table::Table& t, table::RecordId id, std::string_view name) {
  return t.read(id)->at(*t.definition().fieldIndex(name)).toText();
}

TEST(Identity, UuidsAreVersionFourAndDiffer) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string uuid = newUuid();
    ASSERT_EQ(uuid.size(), 36u);
    EXPECT_EQ(uuid[14], '4') << uuid;
    EXPECT_NE(std::string("89ab").find(uuid[19]), std::string::npos) << uuid;
    for (std::size_t dash : {8u, 13u, 18u, 23u}) EXPECT_EQ(uuid[dash], '-') << uuid;
    seen.insert(uuid);
  }
  EXPECT_EQ(seen.size(), 100u);
  EXPECT_EQ(modifiedText(at(5, 9) + std::chrono::minutes{7} + std::chrono::seconds{3}),
            "20260105T090703Z");
}

TEST(Identity, AnEditKeepsTheUidAndMovesModified) {
  testing::TempFolder dir;
  table::TableSpace space(dir.path());
  sys_seconds now = at(5, 9);
  ASSERT_TRUE(setUpDataDirectory(space, [&] { return now; }));
  auto cards = *space.open("CARD.DB");
  auto id = cards->insert(testing::record("CARD.DB", {{"Alias", Value::alpha("Adams")}}));
  ASSERT_TRUE(id);
  const std::string uid = field(*cards, *id, kUidField);
  EXPECT_EQ(uid.size(), 36u);
  EXPECT_EQ(field(*cards, *id, kModifiedField), "20260105T090000Z");

  // An edit through a form's cursor, a day later.
  now = at(6, 10);
  table::TCursor cursor;
  ASSERT_TRUE(cursor.open(space, "CARD.DB"));
  ASSERT_TRUE(cursor.edit());
  ASSERT_TRUE(cursor.setField("Firm", Value::alpha("Acme")));
  ASSERT_TRUE(cursor.post());
  EXPECT_EQ(field(*cards, *id, kUidField), uid);
  EXPECT_EQ(field(*cards, *id, kModifiedField), "20260106T100000Z");

  // A UID another program gave is kept as it is.
  auto imported = cards->insert(testing::record(
      "CARD.DB", {{"Alias", Value::alpha("Brown")}, {"UID", Value::alpha("urn:x-other:17")}}));
  ASSERT_TRUE(imported);
  EXPECT_EQ(field(*cards, *imported, kUidField), "urn:x-other:17");
  EXPECT_TRUE(checkDataFolder(space).empty());
}

}  // namespace
}  // namespace almanor::tables
