#pragma once
// The soak test: seeded gestures over the real forms in batches, the data
// folder checked after every batch and the windows after every gesture; a
// failure shrunk to a short script that the driver replays.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "forms/alm/tables/data_check.h"

namespace almanor::soak {

struct Setup {
  std::filesystem::path forms;    // the form directory
  std::filesystem::path layouts;  // the report layouts
};

struct Settings {
  std::uint64_t seed = 1;
  std::size_t gestures = 3000;
  std::size_t batch = 100;  // gestures between two checks of the data folder
  bool emptyStart = false;  // no seeded appointments, to-do items and cards
  std::filesystem::path found;  // where a failing script is written
  std::chrono::seconds shrinkTime{300};
  std::filesystem::path allLines;  // when set, every line of the run is written there
};

// Which findings a check reports; the others are passed over.
using Wanted = std::function<bool(const tables::Finding&)>;

// The first wanted finding of a run of `lines` on a fresh data folder: the
// windows checked after every line, the data folder after the last (or
// where the driver would stop, at a box without an answer).
std::optional<tables::Finding> replay(const Setup& setup, const std::vector<std::string>& lines,
                                      const Wanted& wanted);

// Runs the soak; prints its progress and, for each finding, the seed, the
// finding and the file of its shrunk script. A finding's kind of fault is
// reported once; the run then goes on. 0 when nothing was found.
int soak(const Setup& setup, const Settings& settings, std::ostream& out);

// Shrinks a script to its first finding (a run written out whole, with
// --all-lines, or a script of one's own) and writes the result to `file`.
// 1 when there was a finding, 0 when there was none.
int shrinkScript(const Setup& setup, const std::vector<std::string>& lines,
                 std::chrono::seconds time, const std::filesystem::path& file, std::ostream& out);

}  // namespace almanor::soak
