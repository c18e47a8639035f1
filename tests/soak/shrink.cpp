#include "tests/soak/shrink.h"

#include <algorithm>

namespace almanor::soak {

std::size_t shortestFailingPrefix(const Lines& lines, std::size_t passing, const StillFails& fails) {
  std::size_t good = passing;     // a prefix of this length passes
  std::size_t bad = lines.size(); // a prefix of this length fails
  while (bad - good > 1) {
    const std::size_t middle = good + (bad - good) / 2;
    if (fails(Lines(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(middle)))) {
      bad = middle;
    } else {
      good = middle;
    }
  }
  return bad;
}

Lines dropWhileFailing(Lines lines, const StillFails& fails,
                       std::chrono::steady_clock::time_point deadline) {
  std::size_t size = (lines.size() + 1) / 2;
  while (size > 0) {
    bool dropped = false;
    // A piece that may go leaves its place to the lines after it, which are
    // tried next in the same pass.
    for (std::size_t start = 0; start < lines.size();) {
      if (std::chrono::steady_clock::now() >= deadline) return lines;
      const std::size_t end = std::min(start + size, lines.size());
      Lines rest(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(start));
      rest.insert(rest.end(), lines.begin() + static_cast<std::ptrdiff_t>(end), lines.end());
      if (!rest.empty() && fails(rest)) {
        lines = std::move(rest);
        dropped = true;
      } else {
        start = end;
      }
    }
    if (size == 1 && !dropped) break;  // no single line can go
    size = std::max<std::size_t>(1, size / 2);
  }
  return lines;
}

}  // namespace almanor::soak
