// A table's note: written with a whole rewrite of the records, in the same
// transaction, kept in the file; a file without one reads as none.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "host/table/table.h"
#include "host/table/table_space.h"
#include "tests/support/temp_folder.h"

namespace almanor::table {
namespace {

const TableDef kDay = {{{"TaskNo", FieldType::Number, 0, true}, {"Name", FieldType::Alpha, 5}}, 0};

Record row(double taskNo, const char* name) {
  return {Value::number(taskNo), Value::alpha(name)};
}

std::vector<std::string> names(const Table& t) {
  std::vector<std::string> out;
  EXPECT_TRUE(t.forEach([&](RecordId, const Record& r) -> Status {
    out.push_back(r[1].toText());
    return {};
  }));
  return out;
}

bool hasNoteTable(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE name = 'almanor_note'", -1, &st,
                     nullptr);
  const bool found = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return found;
}

TEST(TableNote, IsWrittenWithTheRecordsAndKeptInTheFile) {
  testing::TempFolder dir;
  {
    TableSpace space(dir.path());
    ASSERT_TRUE(space.create("MON.DB", kDay));
    auto t = *space.open("MON.DB");
    ASSERT_TRUE(t->insert(row(1, "Old")));
    EXPECT_EQ(*t->note(), "");  // a file never rewritten has none
    EXPECT_FALSE(hasNoteTable(dir.path() / "MON.DB"));
    int changes = 0;
    auto listening = space.subscribe("MON.DB", [&] { ++changes; });
    ASSERT_TRUE(t->replaceAll({row(2, "Lunch"), row(3, "Call")}, "built for one week"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(t->count(), 2);
    EXPECT_EQ(names(*t), (std::vector<std::string>{"Lunch", "Call"}));
  }
  TableSpace space(dir.path());
  auto t = *space.open("MON.DB");
  EXPECT_EQ(*t->note(), "built for one week");
  EXPECT_EQ(names(*t), (std::vector<std::string>{"Lunch", "Call"}));
  ASSERT_TRUE(t->setNote("rows kept"));  // the note alone: the records stay
  EXPECT_EQ(*t->note(), "rows kept");
  EXPECT_EQ(names(*t), (std::vector<std::string>{"Lunch", "Call"}));
  EXPECT_FALSE(t->setNote("\xff"));
  EXPECT_EQ(*t->note(), "rows kept");
  ASSERT_TRUE(t->replaceAll({}, ""));  // an empty note removes it
  EXPECT_EQ(*t->note(), "");
  EXPECT_EQ(t->count(), 0);
}

TEST(TableNote, AFailingRewriteChangesNeitherRecordsNorNote) {
  testing::TempFolder dir;
  TableSpace space(dir.path());
  ASSERT_TRUE(space.create("MON.DB", kDay));
  auto t = *space.open("MON.DB");
  ASSERT_TRUE(t->replaceAll({row(1, "Kept")}, "first"));
  const std::vector<std::pair<std::vector<Record>, std::string>> refused = {
      {{row(2, "Fine"), {Value(), Value::alpha("Blank")}}, "second"},  // a required field blank
      {{row(2, "Fine"), row(3, "Too long")}, "second"},                // past the field's size
      {{row(2, "Fine")}, "\xff"},                                      // a note that is not UTF-8
  };
  for (const auto& [records, note] : refused) {
    EXPECT_FALSE(t->replaceAll(records, note)) << note;
    EXPECT_EQ(*t->note(), "first");
    EXPECT_EQ(names(*t), std::vector<std::string>{"Kept"});
    EXPECT_EQ(t->count(), 1);
  }
}

}  // namespace
}  // namespace almanor::table
