/*
 * Turns calendar fields into a day count and back, and finds the Sunday that names a week.
 */
#include "host/core/date.h"

namespace almanor {

std::optional<Date> Date::fromYmd(int year, unsigned month, unsigned day) {
  const std::chrono::year_month_day ymd{std::chrono::year(year), std::chrono::month(month),
                                        std::chrono::day(day)};
  // The conversion to sys_days accepts a day past the month's end and would roll 30 February into
  // March, so the check comes first.
  if (!ymd.ok()) return std::nullopt;
  return Date(std::chrono::sys_days(ymd));
}

int Date::year() const {
  return static_cast<int>(ymd().year());
}
unsigned Date::month() const {
  return static_cast<unsigned>(ymd().month());
}
unsigned Date::day() const {
  return static_cast<unsigned>(ymd().day());
}

Date weekEnding(Date day) {
  // dowOrd: 1 Sunday .. 7 Saturday; Sunday stays, Monday moves on 6 days.
  const int dow = day.dowOrd();
  // Wednesday is 4, so it moves on 8 - 4 = 4 days.
  return dow == 1 ? day : day + (8 - dow);
}

std::optional<Date> storableWeekEnding(Date day) {
  const Date sunday = weekEnding(day);
  if (!isStorable(sunday)) return std::nullopt;
  return sunday;
}

int Date::dowOrd() const {
  // c_encoding() runs from 0 for Sunday to 6 for Saturday.
  return static_cast<int>(std::chrono::weekday(days_).c_encoding()) + 1;
}

}  // namespace almanor
