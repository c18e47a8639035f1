/*
 * Cuts a failing list of lines down by trying shorter ones through `fail`, which answers for a
 * whole step of candidates at once. Each function keeps a list or length known to fail and
 * replaces it only with one that failed in a trial, so the result still fails if the input did.
 * `width` sets how many candidates go into a step, and zero is raised to one. The answers must
 * come back in the order of the candidates, since they are matched by index.
 */
#include "tests/soak/shrink.h"

#include <algorithm>

namespace almanor::soak {
namespace {

Lines prefix(const Lines& lines, std::size_t length) {
  return Lines(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(length));
}

Lines without(const Lines& lines, std::size_t start, std::size_t end) {
  Lines rest = prefix(lines, start);
  rest.insert(rest.end(), lines.begin() + static_cast<std::ptrdiff_t>(end), lines.end());
  return rest;
}

}  // namespace

std::size_t shortestFailingPrefix(const Lines& lines, std::size_t passing, const Trials& fail,
                                  std::size_t width) {
  std::size_t good = passing;      // a prefix of this length passes
  std::size_t bad = lines.size();  // a prefix of this length fails
  width = std::max<std::size_t>(width, 1);
  while (bad - good > 1) {
    // `width` lengths spread evenly between the two; the shortest that
    // fails and the longest below it that passes close the gap.
    std::vector<std::size_t> lengths;
    for (std::size_t i = 1; i <= width; ++i) {
      // With good 100, bad 1000 and width 8 the lengths are 200, 300 and so on to 900; if 300 is
      // the first to fail, the gap shrinks to 200 and 300. In a narrow gap the division repeats
      // lengths, and the test below drops the repeats.
      const std::size_t length = good + (bad - good) * i / (width + 1);
      if (length > good && length < bad && (lengths.empty() || lengths.back() != length))
        lengths.push_back(length);
    }
    if (lengths.empty()) lengths.push_back(good + 1);
    std::vector<Lines> candidates;
    for (std::size_t length : lengths) candidates.push_back(prefix(lines, length));
    const std::vector<bool> failed = fail(candidates);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      if (failed[i]) {
        bad = lengths[i];
        break;
      }
      good = lengths[i];
    }
  }
  return bad;
}

Lines keepHeadAndEnd(const Lines& lines, std::size_t head, const Trials& fail, std::size_t width) {
  width = std::max<std::size_t>(width, 1);
  // Without this limit the unsigned subtraction in the loops would wrap round for a `head` longer
  // than the run.
  head = std::min(head, lines.size());
  // The inner loop advances `end`, so each step goes on where the last one stopped. With 450 lines
  // after the head, the ends tried are 4, 8 and so on to 256.
  for (std::size_t end = 4; end < lines.size() - head;) {
    std::vector<Lines> candidates;
    for (; end < lines.size() - head && candidates.size() < width; end *= 2) {
      Lines candidate = prefix(lines, head);
      candidate.insert(candidate.end(), lines.end() - static_cast<std::ptrdiff_t>(end),
                       lines.end());
      candidates.push_back(std::move(candidate));
    }
    const std::vector<bool> failed = fail(candidates);
    for (std::size_t i = 0; i < candidates.size(); ++i)
      if (failed[i]) return candidates[i];
  }
  return lines;
}

Lines dropWhileFailing(Lines lines, const Trials& fail,
                       std::chrono::steady_clock::time_point deadline, std::size_t width) {
  width = std::max<std::size_t>(width, 1);
  std::size_t size = (lines.size() + 1) / 2;
  while (size > 0) {
    bool dropped = false;
    // A piece that may go leaves its place to the lines after it, which are
    // tried next in the same pass.
    for (std::size_t start = 0; start < lines.size();) {
      // The clock is read only between steps, so trials already begun are finished and can run
      // past the deadline.
      if (std::chrono::steady_clock::now() >= deadline) return lines;
      std::vector<Lines> candidates;
      for (std::size_t at = start; at < lines.size() && candidates.size() < width; at += size) {
        // Each candidate leaves out a different piece of the same lines. They are alternatives, so
        // only the first that fails is taken. An empty run is not tried.
        Lines rest = without(lines, at, std::min(at + size, lines.size()));
        if (!rest.empty()) candidates.push_back(std::move(rest));
      }
      if (candidates.empty()) break;
      const std::vector<bool> failed = fail(candidates);
      const auto first = std::find(failed.begin(), failed.end(), true);
      if (first == failed.end()) {
        start += candidates.size() * size;
        continue;
      }
      const auto index = static_cast<std::size_t>(first - failed.begin());
      lines = std::move(candidates[index]);
      start += index * size;
      dropped = true;
    }
    // Single-line passes repeat until one drops nothing, since losing a later line can make an
    // earlier one dispensable.
    if (size == 1 && !dropped) break;  // no single line can go
    size = std::max<std::size_t>(1, size / 2);
  }
  return lines;
}

}  // namespace almanor::soak
