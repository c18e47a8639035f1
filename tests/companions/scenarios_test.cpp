// Scenarios of the appointment and to-do forms: each script in scripts/
// replays what a user does through the script driver, on a fresh data
// directory, with the forms standalone or opened by the planner window.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/core/clock.h"
#include "host/core/date_text.h"
#include "host/form/form_modules.h"
#include "host/script/script_runner.h"
#include "tests/companions/data_set.h"

namespace almanor::companions {
namespace {

struct Scenario {
  const char* script;  // in scripts/, without ".alm"
  const char* formDir = COMPANION_FORM_DIR;
  std::vector<std::string_view> removed = {};  // tables taken away before the start
};

const Scenario kScenarios[] = {
    {.script = "diary_alone"},
    {.script = "diary_records"},
    {.script = "diary_leave_alone"},
    {.script = "diary_dates"},
    {.script = "diary_escape"},
    {.script = "diary_linked"},
    {.script = "diary_no_counter", .removed = {"VAR.DB"}},
    {.script = "no_companions", .formDir = COMPANION_BARE_DIR},
    {.script = "chore_records"},
    {.script = "chore_linked"},
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.script; }

class CompanionScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(CompanionScenario, Runs) {
  const Scenario& s = GetParam();
  ScratchDirectory dir(s.script);
  table::TableSpace space(dir.path());
  seedDataSet(space, s.removed);
  // Tuesday 16 August 1994.
  FixedClock clock(dateVal("1994-08-16", Date()).value());
  form::FormModules modules(s.formDir);
  std::ostringstream out;
  const auto script = std::filesystem::path(COMPANION_SCRIPT_DIR) / (std::string(s.script) + ".alm");
  EXPECT_EQ(script::runScript(script, space, clock, modules, out), 0) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Companions, CompanionScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& test) { return std::string(test.param.script); });

}  // namespace
}  // namespace almanor::companions
