#pragma once
// What a soak run is given: where the forms and layouts are, the seed and
// counts, and which findings a check reports.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "planner/tables/data_check.h"

namespace almanor::soak {

struct Setup {
  std::filesystem::path forms;    // the form directory
  std::filesystem::path layouts;  // the report layouts
};

struct Settings {
  std::uint64_t seed = 1;
  std::size_t gestures = 3000;
  std::size_t batch = 100;      // gestures between two checks of the data folder
  bool emptyStart = false;      // no seeded appointments, to-do items and cards
  std::filesystem::path found;  // where a failing script is written
  std::chrono::seconds shrinkTime{300};
  std::filesystem::path allLines;  // when set, every line of the run is written there
};

// Which findings a check reports; the others are passed over.
using Wanted = std::function<bool(const tables::Finding&)>;

}  // namespace almanor::soak
