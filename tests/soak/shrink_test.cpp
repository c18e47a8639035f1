// The shrinking of a failing run, on made-up runs whose fault is known.

#include "tests/soak/shrink.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace almanor::soak {
namespace {

// Fails when "open", then "type", then "close" occur in this order, as a
// fault that needs three gestures; `calls` counts the replays.
Trials needsThree(std::size_t& calls) {
  return [&calls](const std::vector<Lines>& candidates) {
    std::vector<bool> failed;
    for (const Lines& lines : candidates) {
      ++calls;
      auto at = lines.begin();
      bool all = true;
      for (const char* step : {"open", "type", "close"}) {
        at = std::find(at, lines.end(), step);
        if (at == lines.end()) {
          all = false;
          break;
        }
        ++at;
      }
      failed.push_back(all);
    }
    return failed;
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

// One candidate at a step, and eight side by side.
class Shrink : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Shrink, ThePrefixEndsWithTheLineThatCompletesTheFault) {
  std::size_t calls = 0;
  const Lines lines = noise(1000, 100, {"open", "type", "close", "open"});
  // "close" is line 300; the first 100 lines are known to pass.
  EXPECT_EQ(shortestFailingPrefix(lines, 100, needsThree(calls), GetParam()), 300u);
  EXPECT_LE(calls, 10 * GetParam());  // a search by halves (or ninths), not a walk
}

TEST_P(Shrink, TheSetUpAndTheShortestFailingEndAreKept) {
  std::size_t calls = 0;
  Lines lines = {"open"};  // the set-up
  const Lines rest = noise(500, 200, {"type", "close"});
  lines.insert(lines.end(), rest.begin(), rest.end());
  // "type" and "close" are lines 200 and 400 of the rest: an end of 256 holds
  // "close" only, one of 512 both.
  const Lines kept = keepHeadAndEnd(lines, 1, needsThree(calls), GetParam());
  ASSERT_EQ(kept.size(), 1u + 500u);  // no end shorter than the whole rest fails
  lines.resize(1 + 450);              // now the rest ends 50 lines after "close"
  const Lines shorter = keepHeadAndEnd(lines, 1, needsThree(calls), GetParam());
  EXPECT_EQ(shorter.size(), 1u + 256u);
  EXPECT_EQ(shorter.front(), "open");
}

TEST_P(Shrink, DroppingLeavesOnlyTheLinesTheFaultNeeds) {
  std::size_t calls = 0;
  const Lines lines = noise(300, 100, {"open", "type", "close"});
  const auto far = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  EXPECT_EQ(dropWhileFailing(lines, needsThree(calls), far, GetParam()),
            (Lines{"open", "type", "close"}));
  EXPECT_LT(calls, 300 * GetParam());  // halves first: nothing like one trial per line squared
}

TEST_P(Shrink, DroppingStopsAtTheDeadlineWithARunThatStillFails) {
  std::size_t calls = 0;
  const Lines lines = noise(300, 100, {"open", "type", "close"});
  const Lines kept =
      dropWhileFailing(lines, needsThree(calls), std::chrono::steady_clock::now(), GetParam());
  EXPECT_EQ(kept, lines);
  EXPECT_EQ(calls, 0u);
}

INSTANTIATE_TEST_SUITE_P(Widths, Shrink, ::testing::Values(1u, 8u));

}  // namespace
}  // namespace almanor::soak
