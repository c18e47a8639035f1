// Scenarios of the planner window: each script in scripts/ replays what a
// user does through the script driver, against alm.FDL and stand-in
// companions, on a fresh data directory seeded with a few appointments.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "host/table/table.h"
#include "host/table/table_space.h"
#include "tests/support/records.h"
#include "tests/support/scenario.h"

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
  std::vector<std::string_view> removed = {};  // tables removed before the start
  // The form whose start fails: the planner closes while it opens.
  std::vector<std::string_view> failedStarts = {};
  bool withChores = false;                   // two open to-do items
  std::optional<const char*> lastWeek = {};  // VAR.DB's week from an earlier run
};

const Scenario kScenarios[] = {
    {.script = "startup", .today = "1994-08-16", .lastWeek = "1994-07-10"},
    {.script = "instances", .today = "1994-08-16"},
    {.script = "missing_card",
     .today = "1994-08-16",
     .formDir = ALM_NOCARD_DIR,
     .failedStarts = {"alm.FDL"}},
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
void PrintTo(const Scenario& s, std::ostream* os) {
  *os << s.script;
}

class PlannerScenario : public ::testing::TestWithParam<Scenario> {
 protected:
  void seed(table::TableSpace& space, const Scenario& s) {
    std::vector<table::Record> rows;
    for (const Appointment& a : kAugust1994) {
      rows.push_back(testing::record("DIARY.DB", {{"Date", Value::date(testing::isoDate(a.date))},
                                                  {"Rank", Value::alpha(a.rank)},
                                                  {"Name", Value::alpha(a.name)},
                                                  {"TaskNo", Value::number(a.taskNo)}}));
    }
    auto diary = space.open("DIARY.DB");
    ASSERT_TRUE(diary);
    ASSERT_TRUE((*diary)->insertAll(rows));
    if (s.withChores) {
      auto chore = space.open("CHORE.DB");
      ASSERT_TRUE(chore);
      const Value created = Value::date(testing::isoDate("1994-08-01"));
      for (const auto& [taskNo, rank, name] :
           {std::tuple{20.0, "1", "Buy stamps"}, std::tuple{21.0, "2", "Call Bob"}}) {
        ASSERT_TRUE((*chore)->insert(testing::record("CHORE.DB", {{"Rank", Value::alpha(rank)},
                                                                  {"Created", created},
                                                                  {"TaskNo", Value::number(taskNo)},
                                                                  {"Name", Value::alpha(name)}})));
      }
    }
    // The counter has handed out every number seeded.
    testing::updateFirst(space, "VAR.DB", {{"LastTaskNo", Value::number(s.withChores ? 21 : 9)}});
    if (s.lastWeek) {
      testing::updateFirst(space, "VAR.DB",
                           {{"WeekEndingDate", Value::date(testing::isoDate(*s.lastWeek))}});
    }
  }

  void run(testing::ScenarioFolder& folder, const Scenario& s) {
    folder.run({.script = std::filesystem::path(ALM_SCRIPT_DIR) / (std::string(s.script) + ".alm"),
                .forms = s.formDir,
                .today = testing::isoDate(s.today),
                .removed = s.removed,
                .failedStarts = s.failedStarts});
  }
};

TEST_P(PlannerScenario, Runs) {
  testing::ScenarioFolder folder;
  seed(folder.space(), GetParam());
  run(folder, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Planner, PlannerScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& test) { return std::string(test.param.script); });

// Writes of the week tables in a run of a script on a seeded folder.
class WeekTableWrites : public PlannerScenario {
 protected:
  int count(const char* script) {
    testing::ScenarioFolder folder;
    const Scenario s{.script = script, .today = "1994-08-16"};
    seed(folder.space(), s);
    int writes = 0;
    std::vector<table::Subscription> watches;
    for (const char* day : {"MON.DB", "TUE.DB", "WED.DB", "THU.DB", "FRI.DB", "SAT.DB", "SUN.DB"}) {
      watches.push_back(folder.space().subscribe(day, [&] { ++writes; }));
    }
    run(folder, s);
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
