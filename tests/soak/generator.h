#pragma once
// The generated run: the live engine, the soak's user and the lines so far.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/soak/gesture_source.h"
#include "tests/soak/live_run.h"
#include "tests/soak/soak_settings.h"

namespace almanor::form {
class FormObject;
}

namespace almanor::soak {

using tables::Finding;

// Where a run stands: its lines so far and what it found last.
struct Progress {
  std::vector<std::string> lines;
  std::size_t gestures = 0;
  std::size_t checkedLines = 0;  // lines up to the last check that passed
  std::size_t notRun = 0;        // gestures the driver could not run
  std::optional<Finding> finding;
};

// The generated run: the live engine, the lines so far and the user.
class Generator {
 public:
  // Every line is also written to `journal` as it runs, so that a run that
  // kills the process leaves its lines behind.
  Generator(const Setup& setup, const Settings& settings, const std::filesystem::path& journal)
      : run_(setup.forms, setup.layouts),
        source_(settings.seed),
        settings_(settings),
        journal_(journal) {}

  // Enters the seed; a finding when it cannot be entered.
  std::optional<Finding> seed();

  // Runs gestures until the count is reached or a wanted finding shows.
  const Progress& runUntilFinding(const Wanted& wanted, std::ostream& out);
  const Progress& progress() const { return progress_; }
  // A comment line in the journal (not in the lines of the run).
  void note(std::string_view text) { journal_ << text << std::endl; }

 private:
  std::optional<Finding> step(const Wanted& wanted);
  // Whether the focus has stayed in one field with a refused value too long.
  bool stuck();

  void record(const std::string& line) {
    progress_.lines.push_back(line);
    journal_ << line << std::endl;
  }

  LiveRun run_;
  GestureSource source_;
  const Settings& settings_;
  std::ofstream journal_;
  Progress progress_;
  std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
  const form::FormObject* heldBy_ = nullptr;
  std::size_t heldFor_ = 0;
};

}  // namespace almanor::soak
