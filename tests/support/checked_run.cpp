/*
 * Runs a scenario script and then compares the findings of the data folder's check with those
 * expected for tables removed on purpose.
 */
#include "tests/support/checked_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "planner/tables/data_check.h"
#include "planner/tables/system_tables.h"
#include "host/script/script_runner.h"

namespace almanor::testing {

int runCheckedScript(const std::filesystem::path& script, table::TableSpace& space,
                     const Clock& clock, form::FormModules& modules, std::ostream& out,
                     const std::vector<std::string_view>& removed) {
  // The check runs whatever the status is, so a failed script still has its folder examined.
  const int status = script::runScript(script, space, clock, modules, out);
  expectConsistentFolder(space, removed);
  return status;
}

// Both lists are compared whole and in order. A removed table that is not reported missing
// therefore fails the test too, just as an extra finding does.
void expectConsistentFolder(table::TableSpace& space, const std::vector<std::string_view>& removed) {
  std::vector<std::string> expected;
  for (const tables::SystemTable& t : tables::systemTables()) {
    if (std::ranges::any_of(removed, [&](std::string_view file) { return sameName(file, t.file); })) {
      expected.push_back(std::string(t.file) + ": the table is missing");
    }
  }
  std::vector<std::string> found;
  for (const tables::Finding& finding : tables::checkDataFolder(space)) {
    found.push_back(tables::describe(finding));
  }
  EXPECT_EQ(found, expected) << "the check of the data folder " << space.directory().string();
}

}  // namespace almanor::testing
