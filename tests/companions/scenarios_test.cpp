// Scenarios of the appointment and to-do forms: each script in scripts/
// replays what a user does through the script driver, on a fresh data
// directory, with the forms standalone or opened by the planner window.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/core/clock.h"
#include "host/core/date_text.h"
#include "host/form/form_modules.h"
#include "host/table/table.h"
#include "tests/companions/data_set.h"
#include "tests/support/checked_run.h"

namespace almanor::companions {
namespace {

struct Scenario {
  const char* script;  // in scripts/, without ".alm"
  const char* formDir = COMPANION_FORM_DIR;
  std::vector<std::string_view> removed = {};  // tables taken away before the start
  std::vector<std::string_view> emptied = {};  // tables emptied before the start
  int failedStarts = 0;  // start lines whose form closes while it opens
};

const Scenario kScenarios[] = {
    {.script = "diary_alone"},
    {.script = "diary_records"},
    {.script = "diary_leave_alone"},
    {.script = "diary_dates"},
    {.script = "diary_escape"},
    {.script = "diary_linked"},
    {.script = "diary_no_counter", .removed = {"VAR.DB"}},
    {.script = "no_companions", .formDir = COMPANION_BARE_DIR, .failedStarts = 2},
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
  ScratchDirectory dir(s.script);
  table::TableSpace space(dir.path());
  seedDataSet(space, s.removed);
  for (std::string_view file : s.emptied) ASSERT_TRUE((*space.open(file))->clear());
  // Tuesday 16 August 1994.
  FixedClock clock(dateVal("1994-08-16", Date()).value());
  form::FormModules modules(s.formDir);
  std::ostringstream out;
  const auto script = std::filesystem::path(COMPANION_SCRIPT_DIR) / (std::string(s.script) + ".alm");
  const int status = testing::runCheckedScript(script, space, clock, modules, out, s.removed);
  if (s.failedStarts == 0) {
    EXPECT_EQ(status, 0) << out.str();
    return;
  }
  // The only failures are the starts: the form did not stay open.
  const std::string report = out.str();
  std::size_t closed = 0;
  for (auto at = report.find("closed while it opened"); at != std::string::npos;
       at = report.find("closed while it opened", at + 1)) {
    ++closed;
  }
  EXPECT_EQ(closed, static_cast<std::size_t>(s.failedStarts)) << report;
  EXPECT_THAT(report, ::testing::HasSubstr(" passed, " + std::to_string(s.failedStarts) +
                                           " failed\n")) << report;
}

INSTANTIATE_TEST_SUITE_P(Companions, CompanionScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& test) { return std::string(test.param.script); });

}  // namespace
}  // namespace almanor::companions
