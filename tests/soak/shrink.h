#pragma once
// Making a failing run short: first the shortest failing prefix, found by
// bisection, then pieces dropped while what is left still fails (halves
// first, down to single lines). The candidates of one step may be tried
// side by side.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace almanor::soak {

using Lines = std::vector<std::string>;
// Whether each candidate still fails; the candidates may be tried at once.
using Trials = std::function<std::vector<bool>(const std::vector<Lines>&)>;

// The length of the shortest prefix that fails, given that the first
// `passing` lines pass and all of `lines` fail; `width` prefixes at a step.
std::size_t shortestFailingPrefix(const Lines& lines, std::size_t passing, const Trials& fail,
                                  std::size_t width);

// The first `head` lines (the set-up) and the shortest end of the rest that
// still fails after them: most faults need the start and the last few
// gestures. The ends tried grow by doubling, `width` at a step; `lines`
// itself when no shorter end fails.
Lines keepHeadAndEnd(const Lines& lines, std::size_t head, const Trials& fail, std::size_t width);

// Drops pieces of `lines` (which fail) while the rest still fails, `width`
// candidates at a step; stops early, with what it has, at `deadline`.
Lines dropWhileFailing(Lines lines, const Trials& fail,
                       std::chrono::steady_clock::time_point deadline, std::size_t width);

}  // namespace almanor::soak
