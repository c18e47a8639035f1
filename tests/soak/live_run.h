#pragma once
// One run of the soak: a fresh data folder, the real forms and the script
// driver's engine, driven a line at a time so that the windows and the
// tables can be looked at between the lines.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "host/core/clock.h"
#include "host/form/form_modules.h"
#include "host/script/script_run.h"
#include "host/table/table_space.h"
#include "tests/support/temp_folder.h"

namespace almanor::soak {

// The day every soak run takes for today, as ALMANOR_TODAY=1994-08-16 does.
inline constexpr std::string_view kToday = "1994-08-16";

// Removes the data folders a process left behind (one killed before it
// could remove them itself).
void removeScratchFoldersOf(pid_t process);

class LiveRun {
 public:
  // The forms come from `formDirectory`, the report layouts from `layouts`.
  LiveRun(const std::filesystem::path& formDirectory, const std::filesystem::path& layouts);

  // Runs one line of the script language. False when a box found no fitting
  // answer: the driver stops a script there.
  bool run(const std::string& line);
  // Whether the last line brought up a box.
  bool boxShown() const { return boxShown_; }

  form::Engine& engine() { return script_->engine(); }
  const script::ScriptUserInterface& ui() const { return script_->userInterface(); }
  table::TableSpace& tables() { return tables_; }
  // The same folder through tables of its own, for the checks and the
  // soak's user: what they read leaves the run's own tables untouched (a
  // table caches what it read, and the run must go the same whether or not
  // it is looked at).
  table::TableSpace& looker() { return looker_; }
  // What the driver reported since the last call (failed checks, lines that
  // could not run), emptied by the call.
  std::string takeReport();
  // Whether the folder could be set up.
  const Status& setUp() const { return setUp_; }

 private:
  testing::TempFolder folder_;  // the run's data folder, memory-backed where the machine has it
  table::TableSpace tables_;
  table::TableSpace looker_;
  Status setUp_;
  FixedClock clock_;
  form::FormModules modules_;
  std::ostringstream report_;
  std::unique_ptr<script::ScriptRun> script_;
  bool boxShown_ = false;
};

}  // namespace almanor::soak
