// The shrinking of a failing run, on made-up runs whose fault is known.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/soak/shrink.h"

namespace almanor::soak {
namespace {

// Fails when "open", then "type", then "close" occur in this order, as a
// fault that needs three gestures; `calls` counts the replays.
StillFails needsThree(std::size_t& calls) {
  return [&calls](const Lines& lines) {
    ++calls;
    auto at = lines.begin();
    for (const char* step : {"open", "type", "close"}) {
      at = std::find(at, lines.end(), step);
      if (at == lines.end()) return false;
      ++at;
    }
    return true;
  };
}

Lines noise(std::size_t count, std::size_t every, const Lines& planted) {
  Lines lines;
  std::size_t next = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (i % every == every - 1 && next < planted.size()) {
      lines.push_back(planted[next++]);
    } else {
      lines.push_back("click " + std::to_string(i));
    }
  }
  return lines;
}

TEST(Shrink, ThePrefixEndsWithTheLineThatCompletesTheFault) {
  std::size_t calls = 0;
  const Lines lines = noise(1000, 100, {"open", "type", "close", "open"});
  // "close" is line 300; the first 100 lines are known to pass.
  EXPECT_EQ(shortestFailingPrefix(lines, 100, needsThree(calls)), 300u);
  EXPECT_LE(calls, 10u);  // bisection, not a line-by-line walk
}

TEST(Shrink, DroppingLeavesOnlyTheLinesTheFaultNeeds) {
  std::size_t calls = 0;
  const Lines lines = noise(300, 100, {"open", "type", "close"});
  const auto far = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  EXPECT_EQ(dropWhileFailing(lines, needsThree(calls), far), (Lines{"open", "type", "close"}));
  EXPECT_LT(calls, 300u);  // halves first: far fewer replays than one per line squared
}

TEST(Shrink, DroppingStopsAtTheDeadlineWithARunThatStillFails) {
  std::size_t calls = 0;
  const Lines lines = noise(300, 100, {"open", "type", "close"});
  const Lines kept = dropWhileFailing(lines, needsThree(calls), std::chrono::steady_clock::now());
  EXPECT_EQ(kept, lines);
  EXPECT_EQ(calls, 0u);
}

}  // namespace
}  // namespace almanor::soak
