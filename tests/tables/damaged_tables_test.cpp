// A damaged table that is only ever rebuilt is set aside and made anew at
// start, a report table made anew whatever it holds; a damaged table of the
// user's is left for the set-up to report.

#include "planner/tables/damaged_tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "host/table/table.h"
#include "planner/tables/system_tables.h"
#include "tests/support/temp_folder.h"
#include "tests/tables/damage.h"

namespace almanor::tables {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void notATable(const fs::path& file) {
  std::ofstream(file) << "not a table";
}

// A set-up folder whose EOW.DB holds rows enough for a page of their own,
// which is then damaged.
void damagedStructure(table::TableSpace& space) {
  std::vector<table::Record> sundays;
  for (int i = 0; i < 400; ++i) sundays.push_back({Value::date(Date::fromDays(7 * i + 3))});
  ASSERT_TRUE((*space.open("EOW.DB"))->insertAll(sundays));
}

TEST(DamagedTables, ARebuiltTableIsSetAsideAndMadeAnew) {
  struct Case {
    const char* what;
    std::string file;  // as named in the folder
    std::function<void(table::TableSpace&, const fs::path&)> damage;
  };
  const std::vector<Case> cases = {
      {"a week table that is no table", "MON.DB",
       [](table::TableSpace&, const fs::path& dir) { notATable(dir / "MON.DB"); }},
      {"the week list, opening but failing the quick check", "EOW.DB",
       [](table::TableSpace& space, const fs::path& dir) {
         damagedStructure(space);
         damageRecordsPage(dir / "EOW.DB");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempFolder dir;
    {
      table::TableSpace space(dir.path());
      ASSERT_TRUE(setUpDataDirectory(space));
      c.damage(space, dir.path());
    }
    const std::string before = contentOf(dir.path() / c.file);
    std::ofstream(dir.path() / damagedName(c.file)) << "set aside before";

    table::TableSpace space(dir.path());
    auto setAside = setAsideDamagedTables(space);
    ASSERT_TRUE(setAside.ok()) << setAside.error().message;
    EXPECT_THAT(*setAside, ElementsAre(c.file));
    EXPECT_EQ(contentOf(dir.path() / damagedName(c.file)), before);  // the older one replaced
    ASSERT_TRUE(setUpDataDirectory(space));
    auto remade = space.open(c.file);
    ASSERT_TRUE(remade.ok()) << remade.error().message;
    EXPECT_EQ((*remade)->count(), 0);
    EXPECT_TRUE((*remade)->quickCheck());
  }
}

// Report tables: a damaged one and a large leftover are made anew, without
// a notice and keeping nothing; a small sound one is left as it is.
TEST(DamagedTables, ReportTablesDamagedOrLargeAreMadeAnewWithoutANotice) {
  testing::TempFolder dir;
  {
    table::TableSpace space(dir.path());
    ASSERT_TRUE(setUpDataDirectory(space));
    ASSERT_TRUE(space.remove("DIARYREP.DB"));
    notATable(dir.path() / "diaryrep.db");  // damaged, and named in lower case
    auto card = [&](const char* alias) {
      table::Record row(definitionOf("CARDREP.DB").fields.size());
      row[0] = Value::alpha(alias);
      row.back() = Value::memo(std::string(2000, 'n'));
      return row;
    };
    auto cards = space.open("CARDREP.DB");
    ASSERT_TRUE(cards.ok());
    ASSERT_TRUE((*cards)->insertAll(std::vector<table::Record>(600, card("Ames"))));
    table::Record chore(definitionOf("CHOREREP.DB").fields.size());
    chore[1] = Value::alpha("A");
    ASSERT_TRUE((*space.open("CHOREREP.DB"))->insertAll({chore}));
  }
  ASSERT_GT(fs::file_size(dir.path() / "CARDREP.DB"), std::uintmax_t{1} << 20);

  table::TableSpace space(dir.path());
  auto setAside = setAsideDamagedTables(space);
  ASSERT_TRUE(setAside.ok()) << setAside.error().message;
  EXPECT_THAT(*setAside, IsEmpty());
  EXPECT_FALSE(fs::exists(dir.path() / damagedName("diaryrep.db")));
  ASSERT_TRUE(setUpDataDirectory(space));
  for (const auto& [file, rows] :
       {std::pair{"DIARYREP.DB", 0}, {"CARDREP.DB", 0}, {"CHOREREP.DB", 1}}) {
    SCOPED_TRACE(file);
    auto table = space.open(file);
    ASSERT_TRUE(table.ok()) << table.error().message;
    EXPECT_EQ((*table)->count(), rows);
    EXPECT_TRUE((*table)->quickCheck());
  }
}

TEST(DamagedTables, AUsersTableAndSoundTablesAreLeftAsTheyAre) {
  testing::TempFolder dir;
  {
    table::TableSpace space(dir.path());
    ASSERT_TRUE(setUpDataDirectory(space));
  }
  for (const char* file : {"DIARY.DB", "VAR.DB"}) notATable(dir.path() / file);
  table::TableSpace space(dir.path());
  auto setAside = setAsideDamagedTables(space);
  ASSERT_TRUE(setAside.ok());
  EXPECT_THAT(*setAside, IsEmpty());
  EXPECT_EQ(contentOf(dir.path() / "DIARY.DB"), "not a table");
  EXPECT_FALSE(fs::exists(dir.path() / damagedName("DIARY.DB")));
  const Status set = setUpDataDirectory(space);
  ASSERT_FALSE(set);
  EXPECT_THAT(set.error().message, HasSubstr("DIARY.DB is not an Almanor table"));
}

TEST(DamagedTables, TheNoticeNamesEveryTable) {
  EXPECT_EQ(rebuiltNotice({"MON.DB"}), "MON.DB was damaged and has been rebuilt");
  EXPECT_EQ(rebuiltNotice({"MON.DB", "EOW.DB"}),
            "MON.DB and EOW.DB were damaged and have been rebuilt");
  EXPECT_EQ(rebuiltNotice({"MON.DB", "TUE.DB", "EOW.DB"}),
            "MON.DB, TUE.DB and EOW.DB were damaged and have been rebuilt");
}

}  // namespace
}  // namespace almanor::tables
