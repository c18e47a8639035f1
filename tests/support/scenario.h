#pragma once
// A scenario: a script replayed through the script driver on a fresh data
// folder, with the forms of one form directory and a fixed today, followed by
// the check of that folder: whatever the script did, the tables must still
// agree with one another.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/date.h"
#include "host/table/table_space.h"
#include "tests/support/temp_folder.h"

namespace almanor::testing {

struct ScenarioRun {
  std::filesystem::path script;
  std::filesystem::path forms;  // the form directory
  Date today;
  // Tables taken away just before the run; their absence is no finding.
  std::vector<std::string_view> removed = {};
  // The form files whose start line fails, the form closing while it opens;
  // every other line of the script must pass.
  std::vector<std::string_view> failedStarts = {};
};

// The data folder of one scenario, set up with the system's tables; a test
// seeds it through space() before the run.
class ScenarioFolder {
 public:
  ScenarioFolder();
  table::TableSpace& space() { return space_; }

  // Runs the scenario. The current test fails when the run ends otherwise
  // than `run` says, or when the check of the folder finds anything.
  // Answers what the script printed.
  std::string run(const ScenarioRun& run);

 private:
  TempFolder folder_;
  table::TableSpace space_;
};

// The check alone, for a folder a script run has used: every finding fails
// the current test. The tables named in `removed` are expected missing.
void expectConsistentFolder(table::TableSpace& space,
                            const std::vector<std::string_view>& removed = {});

}  // namespace almanor::testing
