#pragma once
// Making a failing run short: first the shortest failing prefix, found by
// bisection, then pieces dropped while what is left still fails (halves
// first, down to single lines).

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace almanor::soak {

using Lines = std::vector<std::string>;
using StillFails = std::function<bool(const Lines&)>;

// The length of the shortest prefix that fails, given that the first
// `passing` lines pass and all of `lines` fail.
std::size_t shortestFailingPrefix(const Lines& lines, std::size_t passing, const StillFails& fails);

// Drops pieces of `lines` (which fail) while the rest still fails; stops
// early, with what it has, at `deadline`.
Lines dropWhileFailing(Lines lines, const StillFails& fails,
                       std::chrono::steady_clock::time_point deadline);

}  // namespace almanor::soak
