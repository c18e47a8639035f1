// Scenarios of the reports form: each script in scripts/ replays what a
// user does through the script driver, against almrep.FDL (standalone, or
// beside a stand-in main window), on a fresh data directory with a few
// appointments, to-do items and cards. Today is Wednesday, 17 August 1994.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "host/table/table.h"
#include "host/table/table_space.h"
#include "planner/reports/report_registry.h"
#include "planner/reports/reports_objects.h"
#include "tests/support/records.h"
#include "tests/support/scenario.h"
#include "tests/support/temp_folder.h"

namespace almanor {
namespace {

// Turns ISO text such as 1994-08-17 into a date Value, the form in which the records below take
// their fields.
Value day(const char* iso) {
  return Value::date(testing::isoDate(iso));
}

// Shared by both suites below. The parameter is a script's name without its extension, and only
// the TEST_P reads it; the registry test is a TEST_F on the same class and has no parameter, so
// seed must not call GetParam.
class ReportsScenario : public ::testing::TestWithParam<const char*> {
 protected:
  // Has to return void, since a failed ASSERT returns from the function it stands in. That leaves
  // seed only: the calling test is marked as failed but still goes on to run its script.
  void seed(table::TableSpace& space) {
    auto diary = space.open("DIARY.DB");
    ASSERT_TRUE(diary);
    ASSERT_TRUE((*diary)->insert(testing::record("DIARY.DB", {{"Date", day("1994-08-17")},
                                                              {"Rank", Value::alpha("1")},
                                                              {"Name", Value::alpha("Dentist")},
                                                              {"TaskNo", Value::number(1)},
                                                              {"Created", day("1994-08-01")}})));
    auto chore = space.open("CHORE.DB");
    ASSERT_TRUE(chore);
    ASSERT_TRUE(
        (*chore)->insert(testing::record("CHORE.DB", {{"Rank", Value::alpha("1")},
                                                      {"Created", day("1994-08-01")},
                                                      {"TaskNo", Value::number(2)},
                                                      {"Name", Value::alpha("Buy stamps")}})));
    // The Finished date sets this item apart from the one above, which leaves the field out, so
    // the table holds both kinds.
    ASSERT_TRUE(
        (*chore)->insert(testing::record("CHORE.DB", {{"Finished", day("1994-08-10")},
                                                      {"Rank", Value::alpha("2")},
                                                      {"Created", day("1994-08-01")},
                                                      {"TaskNo", Value::number(3)},
                                                      {"Name", Value::alpha("Call Bob")}})));
    // Every number seeded is handed out.
    testing::updateFirst(space, "VAR.DB", {{"LastTaskNo", Value::number(3)}});
    auto card = space.open("CARD.DB");
    ASSERT_TRUE(card);
    // The first element fixes the list's type as a pair, which lets the second be a bare brace
    // list.
    for (const auto& [alias, firm] : {std::pair{"Adams", "Acme"}, {"Baker", ""}}) {
      ASSERT_TRUE((*card)->insert(testing::record(
          "CARD.DB", {{"Alias", Value::alpha(alias)}, {"Firm", Value::alpha(firm)}})));
    }
  }
};

TEST_P(ReportsScenario, Runs) {
  testing::ScenarioFolder folder;
  seed(folder.space());
  folder.run(
      {.script = std::filesystem::path(ALMREP_SCRIPT_DIR) / (std::string(GetParam()) + ".script"),
       .forms = ALMREP_FIXTURE_DIR,
       .today = testing::isoDate("1994-08-17")});
}

// Each report of the registry, chosen on the form by its kind, depth and
// paper, prints its layout on each of its tables: the prepared one, and the
// whole table with the filter "All".
using ReportsRegistry = ReportsScenario;
// Builds one long script and runs it once. The form is started a single time, so each report
// chooses its kind, depth and paper anew instead of relying on what the report before it left set.
TEST_F(ReportsRegistry, EveryReportIsChosenAndPrinted) {
  namespace objects = reports::objects;
  const auto line = [](std::string_view verb, std::string_view path, std::string_view value) {
    return std::string(verb) + " \"Almanor Reports\" " + std::string(path) + " \"" +
           std::string(value) + "\"\n";
  };
  std::string script = "start almrep.FDL\n";
  for (const reports::Report& r : reports::registry()) {
    const bool cards = r.kind == reports::kCardFile;
    script += line("choose", objects::kKindRadio, r.kind);
    // Every page, as the other kinds print.
    if (r.kind == reports::kToDo)
      script += line("choose", objects::kChoreLength, reports::kToTheEnd);
    script += line("choose", cards ? objects::kCardDepth : objects::kTaskDepth, r.depth.label) +
              line("choose", objects::kPaper, r.paper.label);
    const std::string_view filterRadio = cards ? objects::kCardFilter : objects::kTaskFilter;
    // The first entry of each filter list is taken to be the one that prints the prepared table,
    // so reordering either list changes what this test asks for.
    const std::string_view prepared =
        cards ? reports::kCardFilters[0].label : reports::kTaskFilters[0].label;
    for (std::string_view table : r.tables()) {
      if (r.kind != reports::kCalendar) {
        // When the table is the report's masterTable the prepared filter is chosen, otherwise
        // "All". Calendar reports get no filter line at all.
        script += line("choose", filterRadio, table == r.masterTable ? prepared : reports::kAll);
      }
      // The expectation follows its click directly, once per table. For a portrait layout L on
      // table T it reads: expect report print L T portrait all.
      script += "click \"Almanor Reports\" Print_Button\nexpect report print " +
                std::string(r.layout) + " " + std::string(table) +
                (r.portrait() ? " portrait" : " landscape") + " all\n";
    }
  }
  const testing::TempFolder scripts;
  const std::filesystem::path file = scripts.path() / "registry.script";
  // The unnamed stream is closed at the end of this statement, so the whole script is on disk
  // before run reads it.
  std::ofstream(file) << script;
  testing::ScenarioFolder folder;
  seed(folder.space());
  folder.run(
      {.script = file, .forms = ALMREP_FIXTURE_DIR, .today = testing::isoDate("1994-08-17")});
}

// A script runs only if it is listed here. Each name serves both as file name and as test name, so
// it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Reports, ReportsScenario,
                         ::testing::Values("standalone", "choices", "linked", "linked_todo",
                                           "written_at_once", "last_week", "sheets"),
                         [](const auto& test) { return std::string(test.param); });

}  // namespace
}  // namespace almanor
