// Scenarios of the appointment and to-do forms: each script in scripts/
// replays what a user does through the script driver, on a fresh data
// directory, with the forms standalone or opened by the planner window.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/table/table.h"
#include "tests/companions/data_set.h"
#include "tests/support/records.h"
#include "tests/support/scenario.h"

namespace almanor::companions {
namespace {

struct Scenario {
  const char* script;  // in scripts/, without ".alm"
  const char* formDir = COMPANION_FORM_DIR;
  std::vector<std::string_view> removed = {};  // tables taken away before the start
  std::vector<std::string_view> emptied = {};  // tables emptied before the start
  // Forms whose start fails: the form closes while it opens.
  std::vector<std::string_view> failedStarts = {};
};

const Scenario kScenarios[] = {
    {.script = "diary_alone"},
    {.script = "diary_records"},
    {.script = "diary_leave_alone"},
    {.script = "diary_dates"},
    {.script = "diary_escape"},
    {.script = "diary_linked"},
    {.script = "diary_no_counter", .removed = {"VAR.DB"}},
    {.script = "no_companions", .formDir = COMPANION_BARE_DIR,
     .failedStarts = {"diary.FDL", "chore.FDL"}},
    {.script = "chore_records"},
    {.script = "chore_views"},
    {.script = "chore_linked"},
    {.script = "diary_empty", .emptied = {"DIARY.DB"}},
    {.script = "chore_empty", .emptied = {"CHORE.DB"}},
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.script; }

class CompanionScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(CompanionScenario, Runs) {
  const Scenario& s = GetParam();
  testing::ScenarioFolder folder;
  seedDataSet(folder.space());
  for (std::string_view file : s.emptied) ASSERT_TRUE((*folder.space().open(file))->clear());
  folder.run({.script = std::filesystem::path(COMPANION_SCRIPT_DIR) / (std::string(s.script) + ".alm"),
              .forms = s.formDir,
              .today = testing::isoDate("1994-08-16"),  // a Tuesday
              .removed = s.removed,
              .failedStarts = s.failedStarts});
}

INSTANTIATE_TEST_SUITE_P(Companions, CompanionScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& test) { return std::string(test.param.script); });

}  // namespace
}  // namespace almanor::companions
