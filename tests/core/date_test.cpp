/*
 * Checks date arithmetic, the cut-off up to which a date counts as absent, and the clock that
 * takes today from ALMANOR_TODAY when that is set.
 */
#include "host/core/date.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "host/core/clock.h"

namespace almanor {
namespace {

Date ymd(int y, unsigned m, unsigned d) {
  return *Date::fromYmd(y, m, d);
}

TEST(Date, ArithmeticAndWeekdays) {
  const Date d = ymd(1994, 8, 16);  // a Tuesday
  // Weekdays run from 1 for Sunday to 7 for Saturday, so Tuesday is 3.
  EXPECT_EQ(d.dowOrd(), 3);
  EXPECT_EQ((d + 5).dowOrd(), 1);  // Sunday
  EXPECT_EQ((d - 3).dowOrd(), 7);  // Saturday
  EXPECT_EQ(ymd(1994, 3, 1) - ymd(1994, 2, 28), 1);
  EXPECT_EQ(ymd(1996, 3, 1) - ymd(1996, 2, 28), 2);
  EXPECT_EQ((ymd(1999, 12, 31) + 1), ymd(2000, 1, 1));
  EXPECT_FALSE(Date::fromYmd(1994, 2, 29));
  EXPECT_FALSE(Date::fromYmd(1994, 13, 1));
}

TEST(Date, GuardDateMarksPresence) {
  EXPECT_FALSE(isPresent(std::nullopt));
  // The guard date itself still counts as absent; the next day is the first present one.
  EXPECT_FALSE(isPresent(ymd(1962, 10, 3)));
  EXPECT_FALSE(isPresent(ymd(1950, 1, 1)));
  EXPECT_TRUE(isPresent(ymd(1962, 10, 4)));
}

TEST(SystemClock, TodayCanBeFixedForTests) {
  ::setenv("ALMANOR_TODAY", "1994-08-16", 1);
  EXPECT_EQ(SystemClock().today(), ymd(1994, 8, 16));
  ::setenv("ALMANOR_TODAY", "08/16/94", 1);
  // Two layers: no value when the variable is unset, a value holding an error when its text cannot
  // be read.
  auto fixed = SystemClock::fixedToday();
  ASSERT_TRUE(fixed);
  EXPECT_FALSE(fixed->ok());
  EXPECT_NE(fixed->error().message.find("ALMANOR_TODAY"), std::string::npos);
  ::unsetenv("ALMANOR_TODAY");
  EXPECT_FALSE(SystemClock::fixedToday());
  EXPECT_GT(SystemClock().today(), ymd(2020, 1, 1));
}

}  // namespace
}  // namespace almanor
