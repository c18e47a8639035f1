// Scenarios of the appointment and to-do forms: each script in scripts/
// replays what a user does through the script driver, on a fresh data
// directory, with the forms standalone or opened by the planner window.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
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
    {.script = "no_companions",
     .formDir = COMPANION_BARE_DIR,
     .failedStarts = {"diary.FDL", "chore.FDL"}},
    {.script = "chore_records"},
    {.script = "chore_views"},
    {.script = "chore_linked"},
    {.script = "diary_empty", .emptied = {"DIARY.DB"}},
    {.script = "chore_empty", .emptied = {"CHORE.DB"}},
};

void PrintTo(const Scenario& s, std::ostream* os) {
  *os << s.script;
}

class CompanionScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(CompanionScenario, Runs) {
  const Scenario& s = GetParam();
  testing::ScenarioFolder folder;
  seedDataSet(folder.space());
  for (std::string_view file : s.emptied) ASSERT_TRUE((*folder.space().open(file))->clear());
  folder.run(
      {.script = std::filesystem::path(COMPANION_SCRIPT_DIR) / (std::string(s.script) + ".alm"),
       .forms = s.formDir,
       .today = testing::isoDate("1994-08-16"),  // a Tuesday
       .removed = s.removed,
       .failedStarts = s.failedStarts});
}

// The UID of each appointment by its TaskNo.
std::map<std::string, std::string> uidsByTaskNo(table::TableSpace& space) {
  auto diary = *space.open("DIARY.DB");
  const table::TableDef& def = diary->definition();
  std::map<std::string, std::string> uids;
  EXPECT_TRUE(diary->forEach([&](table::RecordId, const table::Record& r) {
    uids[r[*def.fieldIndex("TaskNo")].toText()] = r[*def.fieldIndex("UID")].toText();
    return Status();
  }));
  return uids;
}

TEST(CompanionIdentity, AnAppointmentInsertedThroughTheFormGetsAUidOfItsOwnAndEditsKeepTheirs) {
  testing::ScenarioFolder folder;
  seedDataSet(folder.space());
  const auto before = uidsByTaskNo(folder.space());
  folder.run({.script = std::filesystem::path(COMPANION_SCRIPT_DIR) / "diary_records.alm",
              .forms = COMPANION_FORM_DIR,
              .today = testing::isoDate("1994-08-16")});
  int added = 0;
  std::set<std::string> seen;
  for (const auto& [taskNo, uid] : uidsByTaskNo(folder.space())) {
    EXPECT_FALSE(uid.empty()) << taskNo;
    EXPECT_TRUE(seen.insert(uid).second) << uid;
    if (before.contains(taskNo)) {
      EXPECT_EQ(uid, before.at(taskNo)) << taskNo;
    } else {
      ++added;
    }
  }
  EXPECT_GT(added, 0);
}

INSTANTIATE_TEST_SUITE_P(Companions, CompanionScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& test) { return std::string(test.param.script); });

}  // namespace
}  // namespace almanor::companions
