#pragma once
// The planner running in this process on a data folder, on the real form
// modules (the program's form directory), driven a few gestures at a time
// through the script driver, as a user would.

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_days.h"
#include "host/core/clock.h"
#include "host/core/result.h"
#include "host/form/form_modules.h"
#include "host/script/script_run.h"
#include "host/table/table_space.h"

namespace almanor::bench {

class PlannerSession {
 public:
  // Sets the folder up as the program does and starts alm.FDL.
  static Result<std::unique_ptr<PlannerSession>> start(const std::filesystem::path& folder);

  PlannerSession(const PlannerSession&) = delete;
  PlannerSession& operator=(const PlannerSession&) = delete;

  // Runs script lines; fails with the driver's report when a check failed,
  // a line could not run or a box found no answer.
  Status run(const std::vector<std::string>& lines);

  // Whether the open window of that title is in edit mode.
  bool inEditMode(std::string_view title);
  // Calls a custom method of the open window of that title, as another form
  // would.
  Status call(std::string_view title, std::string_view method, const std::vector<Value>& args);

  table::TableSpace& tables() { return tables_; }

 private:
  explicit PlannerSession(const std::filesystem::path& folder);
  form::Form* window(std::string_view title);

  table::TableSpace tables_;
  FixedClock clock_;
  form::FormModules modules_;
  std::ostringstream report_;
  script::ScriptRun script_;
};

}  // namespace almanor::bench
