// Scenarios of the card file form: each script in scripts/ replays what a
// user does through the script driver, against card.FDL with a stand-in
// reports form (and, where linked, a stand-in main window), on a fresh data
// directory holding three cards.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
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

struct Card {
  const char* alias;
  const char* last;
  const char* first;
  const char* firm;
};

// In key order. Two first names begin with S, so that a search in that
// column tells "the next card" from "the first card".
const Card kCards[] = {
    {"Adams", "Smith", "Sam", "Acme"},
    {"Baker", "Stone", "Sal", "Bolt"},
    {"Cole", "Taylor", "Sid", "Crane"},
};

struct Scenario {
  const char* script;  // in scripts/, without ".script"
  const char* formDir = CARD_FIXTURE_DIR;
  bool startFails = false;  // the card form closes during its start
  bool empty = false;       // CARD.DB holds no card
};

const Scenario kScenarios[] = {
    {.script = "search"},
    {.script = "editing"},
    {.script = "linked"},
    {.script = "no_reports", .formDir = CARD_NOREPORTS_DIR, .startFails = true},
    {.script = "empty", .empty = true},
    {.script = "refused", .empty = true},
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.script; }

class CardScenario : public ::testing::TestWithParam<Scenario> {
 protected:
  testing::TempDir dir_;  // the scenario's data folder
};

TEST_P(CardScenario, Runs) {
  const Scenario& s = GetParam();
  table::TableSpace space(dir_.path());
  ASSERT_TRUE(tables::setUpDataDirectory(space));
  {
    auto card = space.open("CARD.DB");
    ASSERT_TRUE(card);
    for (const Card& c : s.empty ? std::span<const Card>() : std::span<const Card>(kCards)) {
      table::Record record(12);
      record[0] = Value::alpha(c.alias);
      record[1] = Value::alpha(c.last);
      record[2] = Value::alpha(c.first);
      record[3] = Value::alpha(c.firm);
      ASSERT_TRUE((*card)->insert(record));
    }
  }
  FixedClock clock(dateVal("1994-08-16", Date()).value());
  form::FormModules modules(s.formDir);
  std::ostringstream out;
  const std::filesystem::path script =
      std::filesystem::path(CARD_SCRIPT_DIR) / (std::string(s.script) + ".script");
  const int status = testing::runCheckedScript(script, space, clock, modules, out);
  if (!s.startFails) {
    EXPECT_EQ(status, 0) << out.str();
    return;
  }
  // The one failure is the start itself: the window did not stay open.
  EXPECT_NE(status, 0);
  EXPECT_THAT(out.str(), ::testing::HasSubstr(": start card.FDL\n"));
  EXPECT_THAT(out.str(), ::testing::HasSubstr(" passed, 1 failed\n")) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Card, CardScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& test) { return std::string(test.param.script); });

}  // namespace
}  // namespace almanor
