/*
 * Reads dates out of typed text and writes them in the fixed display forms. dateVal trims the text
 * and looks at its first character: a letter leads to longDate, anything else to numericDate. Both
 * split the text into parts, check the length and digits of each part before converting it, and
 * leave the final calendar check to Date::fromYmd. The helpers answer a failure with nullopt,
 * which dateVal turns into one error quoting the text as typed. The name tables serve both
 * directions, reading and formatting.
 */
#include "host/core/date_text.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <vector>

#include "host/core/value.h"

namespace almanor {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

Error notADate(std::string_view text) {
  return fail("\"" + std::string(text) + "\" is not a date");
}

// Returns a view into the caller's text, so nothing is copied. The cast to unsigned char is needed
// because isspace is undefined for negative char values.
std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// An empty part counts as not numeric, which is how "8//94" is refused.
bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Expects digits only. Callers pass at most four of them, so the int cannot overflow.
int toInt(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

// A two-digit year falls in the hundred years from 80 before today's year
// to 19 after it.
int windowYear(int twoDigits, Date today) {
  const int low = today.year() - 80;
  // Puts the two digits into the century of `low`, then moves on a century if that lies before the
  // window. With today in 1994, low is 1914: 16 gives 1916 and stays, 05 gives 1905 and becomes
  // 2005. The double remainder keeps the result from 0 to 99 even for a negative low.
  int year = low - (low % 100 + 100) % 100 + twoDigits;
  if (year < low) year += 100;
  return year;
}

// Years of one, three or more than four digits are refused rather than guessed at.
std::optional<int> yearOf(std::string_view digits, Date today) {
  if (digits.size() == 2) return windowYear(toInt(digits), today);
  if (digits.size() == 4) return toInt(digits);
  return std::nullopt;
}

std::optional<Date> numericDate(std::string_view text, Date today) {
  const std::size_t first = text.find_first_of("/-.");
  if (first == std::string_view::npos) return std::nullopt;
  const char sep = text[first];
  // The second separator must be the same as the first, so "8/16-94" fails.
  const std::size_t second = text.find(sep, first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view a = text.substr(0, first);
  const std::string_view b = text.substr(first + 1, second - first - 1);
  const std::string_view c = text.substr(second + 1);
  // A third separator ends up inside `c` and fails the digit test here.
  if (!allDigits(a) || !allDigits(b) || !allDigits(c) || b.size() > 2) return std::nullopt;
  if (a.size() == 4) {  // ISO year-month-day
    if (c.size() > 2) return std::nullopt;
    return Date::fromYmd(toInt(a), static_cast<unsigned>(toInt(b)),
                         static_cast<unsigned>(toInt(c)));
  }
  // Month first from here on: "8/16/94" gives a = 8 as month, b = 16 as day and c = 94 as year.
  if (a.size() > 2) return std::nullopt;
  const std::optional<int> year = yearOf(c, today);
  if (!year) return std::nullopt;
  return Date::fromYmd(*year, static_cast<unsigned>(toInt(a)), static_cast<unsigned>(toInt(b)));
}

// Splits "Tuesday, August 16, 1994" into words, commas standing apart.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
    } else if (text[i] == ',') {
      out.push_back(text.substr(i++, 1));
    } else {
      std::size_t j = i;
      while (j < text.size() && text[j] != ',' &&
             !std::isspace(static_cast<unsigned char>(text[j])))
        ++j;
      out.push_back(text.substr(i, j - i));
      i = j;
    }
  }
  return out;
}

// Gives the position counted from 1, which matches month numbers and dowOrd(); 0 means no such
// name.
template <std::size_t N>
int indexOfName(const std::array<std::string_view, N>& names, std::string_view word) {
  for (std::size_t i = 0; i < N; ++i) {
    if (sameName(names[i], word)) return static_cast<int>(i) + 1;
  }
  return 0;
}

// "August 22, 1993", "September 05, 1993", "Tuesday, August 16, 1994".
std::optional<Date> longDate(std::string_view text, Date today) {
  std::vector<std::string_view> w = words(text);
  int weekday = 0;
  // The weekday is taken off only when a comma follows it, leaving month, day, comma and year. A
  // first word that is no weekday stays, and must then pass as a month.
  if (w.size() >= 2 && w[1] == "," && (weekday = indexOfName(kWeekdays, w[0])) > 0) {
    w.erase(w.begin(), w.begin() + 2);
  }
  // "August 22 1993" has three words; with the comma put in, both spellings pass the same checks
  // below.
  if (w.size() == 3) w.insert(w.begin() + 2, ",");  // the comma is optional
  if (w.size() != 4 || w[2] != ",") return std::nullopt;
  const int month = indexOfName(kMonths, w[0]);
  if (month == 0 || !allDigits(w[1]) || w[1].size() > 2 || !allDigits(w[3])) return std::nullopt;
  const std::optional<int> year = yearOf(w[3], today);
  if (!year) return std::nullopt;
  const std::optional<Date> day =
      Date::fromYmd(*year, static_cast<unsigned>(month), static_cast<unsigned>(toInt(w[1])));
  // A weekday that contradicts the date makes the whole text fail; 0 means none was typed.
  if (day && weekday != 0 && day->dowOrd() != weekday) return std::nullopt;
  return day;
}

// The format must take at most three ints. Callers with fewer pad with 0, since printf ignores
// surplus arguments. Output beyond 47 characters would be cut off.
std::string printf2(const char* format, int a, int b, int c) {
  std::array<char, 48> buffer{};
  std::snprintf(buffer.data(), buffer.size(), format, a, b, c);
  return buffer.data();
}

}  // namespace

// A number out of range gives an empty view instead of reading past the table.
std::string_view monthName(unsigned month) {
  return month >= 1 && month <= 12 ? kMonths[month - 1] : std::string_view();
}

std::string_view weekdayName(int dowOrd) {
  return dowOrd >= 1 && dowOrd <= 7 ? kWeekdays[static_cast<std::size_t>(dowOrd - 1)]
                                    : std::string_view();
}

std::string formatDate(Date date, DateFormat format) {
  const int y = date.year();
  const int m = static_cast<int>(date.month());
  const int d = static_cast<int>(date.day());
  const std::string month(monthName(date.month()));
  switch (format) {
    case DateFormat::Short:
      // The double remainder keeps the two digits non-negative for years before 0, where % alone
      // gives a negative result.
      return printf2("%02d/%02d/%02d", m, d, (y % 100 + 100) % 100);
    case DateFormat::Long:
      return month + printf2(" %d, %04d", d, y, 0);
    case DateFormat::LongPadded:
      return month + printf2(" %02d, %04d", d, y, 0);
    case DateFormat::WeekdayLong:
      return std::string(weekdayName(date.dowOrd())) + ", " + month + printf2(" %d, %04d", d, y, 0);
    case DateFormat::DayNumber:
      return std::to_string(d);
    case DateFormat::YearMonth:
      return printf2("%04d ", y, 0, 0) + month;
    case DateFormat::Iso:
      return printf2("%04d-%02d-%02d", y, m, d);
  }
  return {};
}

Result<Date> dateVal(std::string_view text, Date today) {
  const std::string_view t = trim(text);
  if (t.empty()) return notADate(text);
  // Decided on the trimmed text, so leading spaces do not matter. `t` is never empty here, which
  // front() requires.
  const bool hasLetter = std::isalpha(static_cast<unsigned char>(t.front())) != 0;
  const std::optional<Date> day = hasLetter ? longDate(t, today) : numericDate(t, today);
  if (!day) return notADate(text);
  return *day;
}

}  // namespace almanor
