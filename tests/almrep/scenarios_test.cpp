// Scenarios of the reports form: each script in scripts/ replays what a
// user does through the script driver, against almrep.FDL (standalone, or
// beside a stand-in main window), on a fresh data directory with a few
// appointments, to-do items and cards. Today is Wednesday, 17 August 1994.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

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

Value day(const char* iso) { return Value::date(dateVal(iso, Date()).value()); }

class ReportsScenario : public ::testing::TestWithParam<const char*> {
 protected:
  void seed(table::TableSpace& space) {
    ASSERT_TRUE(tables::setUpDataDirectory(space));
    auto diary = space.open("DIARY.DB");
    ASSERT_TRUE(diary);
    ASSERT_TRUE((*diary)->insert({day("1994-08-17"), Value::alpha("1"), Value::alpha("Dentist"),
                                  Value::number(1), day("1994-08-01"), Value(), Value()}));
    auto chore = space.open("CHORE.DB");
    ASSERT_TRUE(chore);
    ASSERT_TRUE((*chore)->insert({Value(), Value::alpha("1"), day("1994-08-01"), Value::number(2),
                                  Value::alpha("Buy stamps"), Value(), Value(), Value()}));
    ASSERT_TRUE((*chore)->insert({day("1994-08-10"), Value::alpha("2"), day("1994-08-01"),
                                  Value::number(3), Value::alpha("Call Bob"), Value(), Value(),
                                  Value()}));
    auto var = space.open("VAR.DB");
    ASSERT_TRUE(var);
    table::Record counter = (*var)->read(*(*var)->first()).value();
    counter[5] = Value::number(3);  // LastTaskNo: every number seeded is handed out
    ASSERT_TRUE((*var)->update(*(*var)->first(), counter));
    auto card = space.open("CARD.DB");
    ASSERT_TRUE(card);
    for (const auto& [alias, firm] : {std::pair{"Adams", "Acme"}, {"Baker", ""}}) {
      table::Record record(12);
      record[0] = Value::alpha(alias);
      record[3] = Value::alpha(firm);
      ASSERT_TRUE((*card)->insert(record));
    }
  }

  testing::TempDir dir_;  // the scenario's data folder
};

TEST_P(ReportsScenario, Runs) {
  table::TableSpace space(dir_.path());
  seed(space);
  FixedClock clock(dateVal("1994-08-17", Date()).value());
  form::FormModules modules(ALMREP_FIXTURE_DIR);
  std::ostringstream out;
  const std::filesystem::path script =
      std::filesystem::path(ALMREP_SCRIPT_DIR) / (std::string(GetParam()) + ".script");
  EXPECT_EQ(testing::runCheckedScript(script, space, clock, modules, out), 0) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Reports, ReportsScenario,
                         ::testing::Values("standalone", "choices", "linked", "linked_todo",
                                           "written_at_once", "last_week"),
                         [](const auto& test) { return std::string(test.param); });

}  // namespace
}  // namespace almanor
