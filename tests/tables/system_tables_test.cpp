// Setting up a data directory with the system's tables.

#include "planner/tables/system_tables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "host/table/table.h"
#include "host/table/tcursor.h"
#include "tests/support/temp_folder.h"

namespace almanor::tables {
namespace {

// Runs setUpDataDirectory on temporary folders and checks what it leaves on disk. From an empty
// folder, the tables must match their entries in systemTables(), and a repeated run on that folder
// must succeed without adding to VAR.DB. From a folder holding a CARD.DB of another shape and an
// eow.db of plain text, the status must fail and name both, while their contents survive and
// DIARY.DB and SUN.DB are still made.
TEST(SystemTables, FreshDirectoryGetsEveryTable) {
  testing::TempFolder dir;
  table::TableSpace space(dir.path());
  ASSERT_TRUE(setUpDataDirectory(space));
  for (const SystemTable& t : systemTables()) {
    auto def = space.definition(t.file);
    ASSERT_TRUE(def.ok()) << t.file;
    EXPECT_EQ(*def, t.definition) << t.file;
    // VAR.DB alone starts with a record, because the task counter is kept in it; a table with
    // nothing to hold yet starts at 0.
    EXPECT_EQ((*space.open(t.file))->count(), t.file == "VAR.DB" ? 1 : 0) << t.file;
  }
  EXPECT_EQ(systemTables().size(), 15u);
  EXPECT_EQ(definitionOf("DIARY.DB").keyFields, 4);
  EXPECT_EQ(definitionOf("CARD.DB").keyFields, 1);
  EXPECT_FALSE(definitionOf("DIARYREP.DB").keyed());

  table::TCursor var;
  ASSERT_TRUE(var.open(space, "VAR.DB"));
  // VAR.DB's record: one week, no report titles yet, no TaskNo handed out.
  for (const auto& [name, value] : {std::pair{"Id", Value::shortInt(1)},
                                    {"Title1", Value()},
                                    {"Title3", Value()},
                                    {"WeekEndingDate", Value()},
                                    {"Qty", Value::shortInt(1)},
                                    {"LastTaskNo", Value::number(0)}}) {
    EXPECT_EQ(*var.field(name), value) << name;
  }
  ASSERT_TRUE(var.close());
  ASSERT_TRUE(setUpDataDirectory(space));  // a second run changes nothing
  EXPECT_EQ((*space.open("VAR.DB"))->count(), 1);
}

TEST(SystemTables, ExistingTablesAreKeptAndWrongOnesReported) {
  testing::TempFolder dir;
  table::TableSpace space(dir.path());
  // One Alpha field is fewer than the system's CARD.DB has, so the definitions differ although the
  // key is Alias in both.
  ASSERT_TRUE(space.create("CARD.DB", {{{"Alias", FieldType::Alpha, 10}}, 1}));
  ASSERT_TRUE((*space.open("CARD.DB"))->insert({Value::alpha("kept")}).ok());
  // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
  // set-up looks.
  std::ofstream(dir.path() / "eow.db") << "not a table";

  auto status = setUpDataDirectory(space);
  ASSERT_FALSE(status);
  EXPECT_NE(status.error().message.find("CARD.DB"), std::string::npos) << status.error().message;
  EXPECT_EQ((*space.open("CARD.DB"))->count(), 1);
  EXPECT_NE(status.error().message.find("eow.db is not an Almanor table"), std::string::npos);
  EXPECT_EQ(
      std::string(std::istreambuf_iterator<char>(std::ifstream(dir.path() / "eow.db").rdbuf()), {}),
      "not a table");
  EXPECT_TRUE(space.exists("DIARY.DB"));
  EXPECT_TRUE(space.exists("SUN.DB"));  // set up after the ones reported
}

}  // namespace
}  // namespace almanor::tables
