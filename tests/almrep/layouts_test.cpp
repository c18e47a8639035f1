// The layouts shipped with the program: copied into a data folder that
// lacks them, the layout of each report of the registry runs on every table
// the form may hand it, empty and as the form prepares it, and every layout
// shipped is a report's.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/core/clock.h"
#include "host/core/date_text.h"
#include "host/report/report_engine.h"
#include "host/table/table.h"
#include "host/table/table_space.h"
#include "planner/reports/report_registry.h"
#include "planner/reports/report_tables.h"
#include "planner/tables/system_tables.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"

namespace almanor::reports {
namespace {

namespace fs = std::filesystem;

Value day(const char* iso) {
  return Value::date(dateVal(iso, Date()).value());
}

std::string contents(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void prepare(table::TableSpace& space) {
  auto insert = [&](const char* file, const table::Record& r) {
    auto t = space.open(file);
    ASSERT_TRUE(t && (*t)->insert(r)) << file;
  };
  using almanor::testing::record;
  insert("DIARY.DB", record("DIARY.DB", {{"Date", day("1994-08-17")},
                                         {"Rank", Value::alpha("1")},
                                         {"Name", Value::alpha("Dentist")},
                                         {"TaskNo", Value::number(1)},
                                         {"Created", day("1994-08-01")},
                                         {"Desc", Value::memo("<p>Bring <b>card</b></p>")}}));
  insert("CHORE.DB", record("CHORE.DB", {{"Rank", Value::alpha("1")},
                                         {"Created", day("1994-08-01")},
                                         {"TaskNo", Value::number(2)},
                                         {"Name", Value::alpha("Buy stamps")},
                                         {"Notes", Value::memo("<p>Post office</p>")}}));
  insert("CARD.DB",
         record("CARD.DB", {{"Alias", Value::alpha("Adams")}, {"Firm", Value::alpha("Acme")}}));
  const Date monday = dateVal("1994-08-15", Date()).value();
  ASSERT_EQ(DiaryQuery(space, monday, 1), std::nullopt);
  ASSERT_EQ(ChoreQuery(space, "Open"), std::nullopt);
  ASSERT_EQ(CardQuery(space, "Business"), std::nullopt);
}

TEST(ShippedLayouts, ReachTheDataFolderAndRunOnEveryTable) {
  almanor::testing::TempFolder dir;
  table::TableSpace space(dir.path());
  ASSERT_TRUE(tables::setUpDataDirectory(space));
  // A layout the user keeps under another case of its name is not replaced.
  const fs::path own = dir.path() / "almctp.layout";
  fs::copy_file(fs::path(ALMANOR_LAYOUT_OUTPUT_DIR) / "ALMCTP.layout", own);
  std::ofstream(own, std::ios::app) << "# mine\n";
  const std::string mine = contents(own);
  ASSERT_TRUE(tables::addMissingLayouts(space, ALMANOR_LAYOUT_OUTPUT_DIR));
  EXPECT_EQ(contents(own), mine);
  EXPECT_FALSE(fs::exists(dir.path() / "ALMCTP.layout"));
  EXPECT_FALSE(tables::addMissingLayouts(space, dir.path() / "no such folder"));

  const FixedClock clock(dateVal("1994-08-17", Date()).value());
  report::ReportEngine engine(space, clock);
  for (const bool prepared : {false, true}) {
    if (prepared) prepare(space);
    for (const Report& r : registry()) {
      const std::string name(r.layout);
      const auto orient =
          r.portrait() ? report::Orientation::Portrait : report::Orientation::Landscape;
      for (std::string_view table : r.tables()) {
        SCOPED_TRACE(name + " on " + std::string(table) + (prepared ? ", prepared" : ", empty"));
        auto run = engine.run({name, orient, 1, std::nullopt, std::string(table)});
        ASSERT_TRUE(run) << run.error().message;
        ASSERT_GE(run->pageCount(), 1);
        EXPECT_EQ(run->landscape(), !r.portrait());
        std::string shown;
        for (const auto& e : run->model().pages[0].elements) shown += e.text + "\n";
        // The kind heads the page; fillers show no name.
        EXPECT_NE(shown.find(std::string(r.kind)), std::string::npos);
        EXPECT_EQ(shown.find("\n~\n"), std::string::npos);
        if (prepared && r.preparation == Preparation::Diary) {
          EXPECT_NE(shown.find("Dentist"), std::string::npos);
        }
      }
    }
  }
}

// A layout file shipped without a report would never be run.
TEST(ShippedLayouts, EachIsTheLayoutOfAReport) {
  for (const auto& entry : fs::directory_iterator(ALMANOR_LAYOUT_OUTPUT_DIR)) {
    const std::string stem = entry.path().stem().string();
    const auto reports = registry();
    EXPECT_TRUE(std::any_of(reports.begin(), reports.end(), [&](const Report& r) {
      return r.layout == stem;
    })) << entry.path().filename();
  }
}

}  // namespace
}  // namespace almanor::reports

// Fonts and rich text need a GUI application, which needs no screen here.
int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
