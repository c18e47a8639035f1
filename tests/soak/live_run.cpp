/*
 * Sets up one soak run in a data folder of its own and feeds the script driver one line at a time.
 * The constructor fills the folder and then builds the driver over the same tables, clock, form
 * modules and report stream. After each run() the caller can ask whether a box came up, and
 * takeReport() hands over and clears what the driver wrote.
 */
#include "tests/soak/live_run.h"

#include <unistd.h>

#include "host/core/date_text.h"
#include "planner/tables/system_tables.h"

namespace almanor::soak {
namespace {

// Memory-backed when the machine has it: the tables write with fsync.
std::filesystem::path scratchBase() {
  std::error_code error;
  std::filesystem::path shm = "/dev/shm";
  if (std::filesystem::is_directory(shm, error) && ::access(shm.c_str(), W_OK) == 0) return shm;
  return std::filesystem::temp_directory_path();
}

std::string prefixOf(pid_t process) {
  // The closing dash keeps process 12 from claiming the folders of process 123.
  return "almanor-soak-" + std::to_string(process) + "-";
}

}  // namespace

void removeScratchFoldersOf(pid_t process) {
  const std::string prefix = prefixOf(process);
  for (const auto& base : {scratchBase(), std::filesystem::temp_directory_path()}) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
      if (entry.path().filename().string().starts_with(prefix))
        std::filesystem::remove_all(entry.path(), error);
    }
  }
}

LiveRun::LiveRun(const std::filesystem::path& formDirectory, const std::filesystem::path& layouts)
    : folder_(prefixOf(::getpid()), scratchBase()),
      tables_(folder_.path()),
      looker_(folder_.path()),
      setUp_(tables::setUpDataDirectory(tables_)),
      clock_(dateVal(kToday, Date()).value()),
      modules_(formDirectory) {
  // Layouts are added only to a folder that was set up, so setUp_ keeps the first failure.
  if (setUp_) setUp_ = tables::addMissingLayouts(tables_, layouts);
  script_ = std::make_unique<script::ScriptRun>("soak", tables_, clock_, modules_, report_);
}

bool LiveRun::run(const std::string& line) {
  const std::size_t before = ui().boxes().size();
  const bool answered = script_->runLines({line});
  boxShown_ = ui().boxes().size() != before;
  return answered;
}

std::string LiveRun::takeReport() {
  std::string text = report_.str();
  report_.str({});
  return text;
}

}  // namespace almanor::soak
