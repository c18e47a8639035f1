// Scenarios of the date picker: each script in scripts/ replays what a user
// does through the script driver, against EOW.FDL opened by a stand-in
// opener (or by the main window, in "planner"), on a fresh data directory whose EOW.DB holds the
// 157 Sundays around today (16 August 1994, a Tuesday: its week is row 53).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/table/table_space.h"
#include "planner/tables/week_tables.h"
#include "tests/support/records.h"
#include "tests/support/scenario.h"

namespace almanor {
namespace {

struct Scenario {
  const char* script;  // in scripts/, without ".script"
  const char* formDir = EOW_FIXTURE_DIR;
};

const Scenario kScenarios[] = {
    {.script = "opening"},
    {.script = "select_date"},
    {.script = "choose"},
    {.script = "return"},
    {.script = "standalone"},
#ifdef EOW_PLANNER_DIR
    {.script = "planner", .formDir = EOW_PLANNER_DIR},
#endif
};

// Test names and messages show the script.
void PrintTo(const Scenario& s, std::ostream* os) {
  *os << s.script;
}

class PickerScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(PickerScenario, Runs) {
  const Date today = testing::isoDate("1994-08-16");
  testing::ScenarioFolder folder;
  ASSERT_TRUE(tables::regenerateWeekList(folder.space(), today));
  ASSERT_TRUE(folder.space().create("PASTED.DB", {{{"Date", FieldType::Date, 0}}, 0}));
  folder.run({.script = std::filesystem::path(EOW_SCRIPT_DIR) /
                        (std::string(GetParam().script) + ".script"),
              .forms = GetParam().formDir,
              .today = today});
}

INSTANTIATE_TEST_SUITE_P(Picker, PickerScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& test) { return std::string(test.param.script); });

}  // namespace
}  // namespace almanor
