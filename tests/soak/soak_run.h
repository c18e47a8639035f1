#pragma once
// The soak test: seeded gestures over the real forms in batches, the data
// folder checked after every batch and the windows after every gesture; a
// failure shrunk to a short script that the driver replays.

#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "tests/soak/soak_settings.h"

namespace almanor::soak {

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
