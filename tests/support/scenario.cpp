/*
 * Replays a script on a data folder and judges it twice: by its exit status and printed output,
 * and by a consistency check of the tables it leaves. The tables to be missing are removed after
 * the test has seeded the folder and before the script starts. The expectations do not stop the
 * run, so the printed output is returned even when one of them fails.
 */
#include "tests/support/scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "host/core/clock.h"
#include "host/form/form_modules.h"
#include "host/script/script_runner.h"
#include "planner/tables/data_check.h"
#include "planner/tables/system_tables.h"

namespace almanor::testing {
namespace {

// The search resumes one character on, so overlapping matches count: "aa" is found twice in "aaa".
std::size_t occurrences(const std::string& text, std::string_view part) {
  std::size_t found = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

// The run passed, or its only failures are the starts expected to fail.
void expectEnding(int status, const std::string& output, const ScenarioRun& run) {
  if (run.failedStarts.empty()) {
    EXPECT_EQ(status, 0) << output;
    return;
  }
  EXPECT_NE(status, 0) << output;
  for (std::string_view file : run.failedStarts) {
    // The newline ends the match right after the file name, so a longer name that begins alike
    // does not pass.
    EXPECT_THAT(output, ::testing::HasSubstr(": start " + std::string(file) + "\n"));
  }
  EXPECT_EQ(occurrences(output, "closed while it opened"), run.failedStarts.size()) << output;
  // The total exposes failures beyond the expected starts: with two of them the output must hold "
  // passed, 2 failed".
  EXPECT_THAT(output, ::testing::HasSubstr(" passed, " + std::to_string(run.failedStarts.size()) +
                                           " failed\n"));
}

}  // namespace

// The folder is declared before the space, so it exists when the space is built on its path and
// outlives it.
ScenarioFolder::ScenarioFolder() : space_(folder_.path()) {
  Status setUp = tables::setUpDataDirectory(space_);
  EXPECT_TRUE(setUp) << setUp.error().message;
}

std::string ScenarioFolder::run(const ScenarioRun& run) {
  for (std::string_view file : run.removed) EXPECT_TRUE(space_.remove(file)) << file;
  FixedClock clock(run.today);
  form::FormModules modules(run.forms);
  std::ostringstream out;
  const int status = script::runScript(run.script, space_, clock, modules, out);
  expectEnding(status, out.str(), run);
  expectConsistentFolder(space_, run.removed);
  return out.str();
}

void expectConsistentFolder(table::TableSpace& space,
                            const std::vector<std::string_view>& removed) {
  std::vector<std::string> expected;
  for (const tables::SystemTable& t : tables::systemTables()) {
    // Expected messages follow the order of systemTables(), not of `removed`, because the two
    // lists are compared element by element.
    if (std::ranges::any_of(removed,
                            [&](std::string_view file) { return sameName(file, t.file); })) {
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
