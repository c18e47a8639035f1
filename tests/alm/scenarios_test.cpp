// Scenarios of the planner window: each script in scripts/ replays what a
// user does through the script driver, against alm.FDL and stand-in
// companions, on a fresh data directory seeded with a few appointments.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "planner/tables/system_tables.h"
#include "host/core/clock.h"
#include "host/core/date_text.h"
#include "host/form/form_modules.h"
#include "host/table/table.h"
#include "host/table/table_space.h"
#include "tests/support/checked_run.h"
#include "tests/table/temp_dir.h"

namespace almanor {
namespace {

struct Appointment {
  const char* date;  // "1994-08-16"
  const char* rank;
  const char* name;
  double taskNo;
};

// The week of 15 to 21 August 1994 and its neighbours: nothing on Monday,
// Wednesday, Friday or Saturday; two on Tuesday; three ranked on Thursday.
const std::vector<Appointment> kAugust1994 = {
    {"1994-08-14", "", "Sunday before", 1}, {"1994-08-16", "", "Dentist", 5},
    {"1994-08-16", "", "Lunch", 6},         {"1994-08-18", "2", "Second", 2},
    {"1994-08-18", "1", "First", 3},        {"1994-08-18", "", "Unranked", 4},
    {"1994-08-21", "", "Sunday", 7},        {"1994-08-22", "", "Monday after", 8},
    {"1994-08-25", "", "Next Thursday", 9},
};

struct Scenario {
  const char* script;  // in scripts/, without ".alm"
  const char* today;
  const char* formDir = ALM_FIXTURE_DIR;
  std::vector<const char*> removed = {};        // tables removed before the start
  bool startFails = false;                      // the planner closes during its start
  bool withChores = false;                      // two open to-do items
  std::optional<const char*> lastWeek = {};     // VAR.DB's week from an earlier run
};

const Scenario kScenarios[] = {
    {.script = "startup", .today = "1994-08-16", .lastWeek = "1994-07-10"},
    {.script = "instances", .today = "1994-08-16"},
    {.script = "missing_card", .today = "1994-08-16", .formDir = ALM_NOCARD_DIR,
     .startFails = true},
    {.script = "missing_tables", .today = "1994-08-16", .removed = {"EOW.DB", "DIARY.DB"}},
    {.script = "lists", .today = "1994-08-16"},
    {.script = "first_row", .today = "1994-08-16"},
    {.script = "companion_closed", .today = "1994-08-16"},
    {.script = "move_to_day", .today = "1994-08-16", .withChores = true},
    {.script = "week_field", .today = "1994-08-16"},
    {.script = "paste", .today = "1994-08-16"},
    {.script = "today_sunday", .today = "1994-08-21"},
    {.script = "today_from_list", .today = "1994-08-16", .withChores = true},
    {.script = "last_week", .today = "1994-08-16"},
};

// Test names and messages show the script.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.script; }

Date isoDate(const char* text) { return dateVal(text, Date()).value(); }

class PlannerScenario : public ::testing::TestWithParam<Scenario> {
 protected:
  void seed(table::TableSpace& space, const Scenario& s) {
    ASSERT_TRUE(tables::setUpDataDirectory(space));
    std::vector<table::Record> rows;
    for (const Appointment& a : kAugust1994) {
      rows.push_back({Value::date(isoDate(a.date)), Value::alpha(a.rank), Value::alpha(a.name),
                      Value::number(a.taskNo), Value(), Value(), Value()});
    }
    {
      auto diary = space.open("DIARY.DB");
      ASSERT_TRUE(diary);
      ASSERT_TRUE((*diary)->insertAll(rows));
      if (s.withChores) {
        auto chore = space.open("CHORE.DB");
        ASSERT_TRUE(chore);
        const Value created = Value::date(isoDate("1994-08-01"));
        for (double taskNo : {20.0, 21.0}) {
          ASSERT_TRUE((*chore)->insert({Value(), Value::alpha(taskNo == 20 ? "1" : "2"), created,
                                        Value::number(taskNo),
                                        Value::alpha(taskNo == 20 ? "Buy stamps" : "Call Bob"),
                                        Value(), Value(), Value()}));
        }
      }
      // The counter has handed out every number seeded.
      auto var = space.open("VAR.DB");
      ASSERT_TRUE(var);
      const auto id = (*var)->first();
      ASSERT_TRUE(id);
      table::Record record = (*var)->read(*id).value();
      if (s.lastWeek) record[3] = Value::date(isoDate(*s.lastWeek));
      record[5] = Value::number(s.withChores ? 21 : 9);  // LastTaskNo
      ASSERT_TRUE((*var)->update(*id, record));
    }
    for (const char* file : s.removed) ASSERT_TRUE(space.remove(file)) << file;
  }

  // The script's exit status; what it printed goes to `out`.
  int run(table::TableSpace& space, const Scenario& s, std::ostringstream& out) {
    FixedClock clock(isoDate(s.today));
    form::FormModules modules(s.formDir);
    const std::filesystem::path script =
        std::filesystem::path(ALM_SCRIPT_DIR) / (std::string(s.script) + ".alm");
    return testing::runCheckedScript(script, space, clock, modules, out,
                                     {s.removed.begin(), s.removed.end()});
  }

  testing::TempDir dir_;  // the scenario's data folder
};

TEST_P(PlannerScenario, Runs) {
  const Scenario& s = GetParam();
  table::TableSpace space(dir_.path());
  seed(space, s);
  std::ostringstream out;
  const int status = run(space, s, out);
  if (!s.startFails) {
    EXPECT_EQ(status, 0) << out.str();
    return;
  }
  // The one failure is the start itself: the window did not stay open.
  EXPECT_NE(status, 0);
  EXPECT_THAT(out.str(), ::testing::HasSubstr(": start alm.FDL\n"));
  EXPECT_THAT(out.str(), ::testing::HasSubstr(" passed, 1 failed\n")) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Planner, PlannerScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& test) { return std::string(test.param.script); });

// Writes of the week tables in a run of a script on a seeded folder.
class WeekTableWrites : public PlannerScenario {
 protected:
  int count(const char* script) {
    testing::TempDir dir;
    table::TableSpace space(dir.path());
    const Scenario s{.script = script, .today = "1994-08-16"};
    seed(space, s);
    int writes = 0;
    std::vector<table::Subscription> watches;
    for (const char* day : {"MON.DB", "TUE.DB", "WED.DB", "THU.DB", "FRI.DB", "SAT.DB", "SUN.DB"}) {
      watches.push_back(space.subscribe(day, [&] { ++writes; }));
    }
    std::ostringstream out;
    EXPECT_EQ(run(space, s, out), 0) << out.str();
    return writes;
  }
};

// The week shown, entered again, costs no write: the run writes the week
// tables as often as the start alone does.
TEST_F(WeekTableWrites, NoneForTheWeekShownEnteredAgain) {
  EXPECT_EQ(count("week_again"), count("start"));
  EXPECT_EQ(count("diary_update_again"), count("start"));
}

}  // namespace
}  // namespace almanor
