/*
 * Checks both directions between dates and text: the exact output of each format, the spellings
 * dateVal accepts, and those it refuses with a message. Reading takes a reference date as well as
 * the text, because a two-digit year is placed relative to it; the tests pass 16 August 1994
 * throughout.
 */
#include "host/core/date_text.h"

#include <gtest/gtest.h>

namespace almanor {
namespace {

// Only for dates that exist: the result is dereferenced unchecked.
Date ymd(int y, unsigned m, unsigned d) {
  return *Date::fromYmd(y, m, d);
}

TEST(DateText, FormatsEveryForm) {
  // A one-digit day and month show which formats pad: Short and LongPadded write 05, Long writes
  // 5.
  const Date d = ymd(1993, 9, 5);  // a Sunday
  EXPECT_EQ(formatDate(d, DateFormat::Short), "09/05/93");
  EXPECT_EQ(strVal(ymd(1994, 8, 16)), "08/16/94");
  EXPECT_EQ(strVal(ymd(2005, 1, 2)), "01/02/05");
  EXPECT_EQ(formatDate(d, DateFormat::Long), "September 5, 1993");
  EXPECT_EQ(formatDate(d, DateFormat::LongPadded), "September 05, 1993");
  EXPECT_EQ(formatDate(ymd(1994, 8, 16), DateFormat::WeekdayLong), "Tuesday, August 16, 1994");
  EXPECT_EQ(formatDate(d, DateFormat::DayNumber), "5");
  EXPECT_EQ(formatDate(d, DateFormat::YearMonth), "1993 September");
  EXPECT_EQ(formatDate(d, DateFormat::Iso), "1993-09-05");
}

TEST(DateText, ReadsWhatUsersTypeAndWhatWindowsShow) {
  const Date today = ymd(1994, 8, 16);
  struct Case {
    const char* text;
    Date expected;
  };
  const Case cases[] = {
      {"08/16/94", ymd(1994, 8, 16)},
      {"8/6/94", ymd(1994, 8, 6)},
      {"8-6-1994", ymd(1994, 8, 6)},
      {"8.6.94", ymd(1994, 8, 6)},
      {" 12/31/1899 ", ymd(1899, 12, 31)},
      {"1994-08-16", ymd(1994, 8, 16)},
      {"2/29/96", ymd(1996, 2, 29)},
      {"August 22, 1993", ymd(1993, 8, 22)},
      {"September 05, 1993", ymd(1993, 9, 5)},
      {"september 5 1993", ymd(1993, 9, 5)},
      {"Tuesday, August 16, 1994", ymd(1994, 8, 16)},
      // Two-digit years: 80 years back to 19 ahead of 1994.
      {"1/1/14", ymd(1914, 1, 1)},
      {"1/1/13", ymd(2013, 1, 1)},
      {"12/31/00", ymd(2000, 12, 31)},
      {"10/03/62", ymd(1962, 10, 3)},
  };
  for (const Case& c : cases) {
    auto d = dateVal(c.text, today);
    ASSERT_TRUE(d.ok()) << c.text << ": " << d.error().message;
    EXPECT_EQ(*d, c.expected) << c.text;
  }
  // Round trip through the formats that carry a full date; DayNumber and YearMonth lack parts of
  // it. A failed read falls back to Date() and so shows up as a mismatch.
  for (DateFormat f : {DateFormat::Short, DateFormat::Long, DateFormat::LongPadded,
                       DateFormat::WeekdayLong, DateFormat::Iso}) {
    EXPECT_EQ(dateVal(formatDate(today, f), today).valueOr(Date()), today);
  }
}

TEST(DateText, RefusesWhatIsNotADate) {
  const Date today = ymd(1994, 8, 16);
  // Some of these are close to valid: 1995 has no 29 February, 994 is a three-digit year, 8/16-94
  // mixes separators, and 16 August 1994 was a Tuesday, not a Monday.
  for (const char* text :
       {"", "  ", "13/01/94", "2/30/94", "2/29/95", "0/10/94", "8/0/94", "abc", "8/16", "8/16/94x",
        "8/16/994", "8/16-94", "1994-13-01", "Augustus 1, 1994", "August 32, 1994",
        "Monday, August 16, 1994", "16", "8//94"}) {
    auto d = dateVal(text, today);
    ASSERT_FALSE(d.ok()) << text;
    EXPECT_NE(d.error().message.find("is not a date"), std::string::npos);
  }
}

}  // namespace
}  // namespace almanor
