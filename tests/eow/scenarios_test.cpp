// Scenarios of the date picker: each script in scripts/ replays what a user
// does through the script driver, against EOW.FDL opened by a stand-in
// opener (or by the main window, in "planner"), on a fresh data directory whose EOW.DB holds the 157 Sundays
// around today (16 August 1994, a Tuesday: its week is row 53).

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "planner/tables/system_tables.h"
#include "planner/tables/week_tables.h"
#include "host/core/clock.h"
#include "host/core/date_text.h"
#include "host/form/form_modules.h"
#include "host/table/table_space.h"
#include "tests/support/checked_run.h"
#include "tests/table/temp_dir.h"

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
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.script; }

class PickerScenario : public ::testing::TestWithParam<Scenario> {
 protected:
  testing::TempDir dir_;  // the scenario's data folder
};

TEST_P(PickerScenario, Runs) {
  const Date today = dateVal("1994-08-16", Date()).value();
  table::TableSpace space(dir_.path());
  ASSERT_TRUE(tables::setUpDataDirectory(space));
  ASSERT_TRUE(tables::regenerateWeekList(space, today));
  ASSERT_TRUE(space.create("PASTED.DB", {{{"Date", FieldType::Date, 0}}, 0}));
  FixedClock clock(today);
  form::FormModules modules(GetParam().formDir);
  std::ostringstream out;
  const std::filesystem::path script =
      std::filesystem::path(EOW_SCRIPT_DIR) / (std::string(GetParam().script) + ".script");
  EXPECT_EQ(testing::runCheckedScript(script, space, clock, modules, out), 0) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Picker, PickerScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& test) { return std::string(test.param.script); });

}  // namespace
}  // namespace almanor
