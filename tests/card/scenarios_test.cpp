// Scenarios of the card file form: each script in scripts/ replays what a
// user does through the script driver, against card.FDL with a stand-in
// reports form (and, where linked, a stand-in main window), on a fresh data
// directory holding three cards.

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/table/table.h"
#include "host/table/table_space.h"
#include "tests/support/records.h"
#include "tests/support/scenario.h"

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
  // The form whose start fails: the card form closes while it opens.
  std::vector<std::string_view> failedStarts = {};
  bool empty = false;  // CARD.DB holds no card
};

const Scenario kScenarios[] = {
    {.script = "search"},
    {.script = "editing"},
    {.script = "linked"},
    {.script = "no_reports", .formDir = CARD_NOREPORTS_DIR, .failedStarts = {"card.FDL"}},
    {.script = "empty", .empty = true},
    {.script = "refused", .empty = true},
};

void PrintTo(const Scenario& s, std::ostream* os) {
  *os << s.script;
}

class CardScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(CardScenario, Runs) {
  const Scenario& s = GetParam();
  testing::ScenarioFolder folder;
  {
    auto card = folder.space().open("CARD.DB");
    ASSERT_TRUE(card);
    for (const Card& c : s.empty ? std::span<const Card>() : std::span<const Card>(kCards)) {
      ASSERT_TRUE((*card)->insert(testing::record("CARD.DB", {{"Alias", Value::alpha(c.alias)},
                                                              {"Last", Value::alpha(c.last)},
                                                              {"First", Value::alpha(c.first)},
                                                              {"Firm", Value::alpha(c.firm)}})));
    }
  }
  folder.run(
      {.script = std::filesystem::path(CARD_SCRIPT_DIR) / (std::string(s.script) + ".script"),
       .forms = s.formDir,
       .today = testing::isoDate("1994-08-16"),
       .failedStarts = s.failedStarts});
}

INSTANTIATE_TEST_SUITE_P(Card, CardScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& test) { return std::string(test.param.script); });

}  // namespace
}  // namespace almanor
