/*
 * Converts by way of time_t and the C library's local time, so results depend on the time zone the
 * process runs in. Days read from libical pass through storable, which turns an impossible or
 * unstorable one into nothing.
 */
#include "planner/exchange/ical_time.h"

#include <ctime>

namespace almanor::exchange {
namespace {

// The signs are checked before the casts, as a negative month or day would turn into a large
// unsigned number.
std::optional<Date> storable(int year, int month, int day) {
  if (year < 1 || month < 1 || day < 1) return std::nullopt;
  auto date = Date::fromYmd(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  if (!date || !isStorable(*date)) return std::nullopt;
  return date;
}

}  // namespace

std::optional<LocalStart> localStart(icaltimetype time) {
  if (icaltime_is_null_time(time)) return std::nullopt;
  if (time.is_date) {
    auto day = storable(time.year, time.month, time.day);
    if (!day) return std::nullopt;
    return LocalStart{*day, std::nullopt};
  }
  if (icaltime_is_utc(time) || time.zone != nullptr) {
    const time_t instant = icaltime_as_timet_with_zone(time, time.zone);
    std::tm local{};
    if (localtime_r(&instant, &local) == nullptr) return std::nullopt;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 are January 2024.
    auto day = storable(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    if (!day) return std::nullopt;
    // Seconds are dropped: 09:30:45 becomes 570 minutes.
    return LocalStart{*day, std::chrono::hours(local.tm_hour) + std::chrono::minutes(local.tm_min)};
  }
  auto day = storable(time.year, time.month, time.day);
  if (!day) return std::nullopt;
  return LocalStart{*day, std::chrono::hours(time.hour) + std::chrono::minutes(time.minute)};
}

std::optional<Date> localDay(icaltimetype time) {
  auto start = localStart(time);
  if (!start) return std::nullopt;
  return start->day;
}

icaltimetype dateValue(Date day) {
  // The null date already carries the is_date mark, so only the three fields are left to fill.
  icaltimetype time = icaltime_null_date();
  time.year = day.year();
  time.month = static_cast<int>(day.month());
  time.day = static_cast<int>(day.day());
  return time;
}

icaltimetype startOfDayUtc(Date day) {
  std::tm local{};
  local.tm_year = day.year() - 1900;
  local.tm_mon = static_cast<int>(day.month()) - 1;
  local.tm_mday = static_cast<int>(day.day());
  // Lets mktime work out whether daylight saving holds on that day. In a zone two hours ahead of
  // UTC, 10 July 2024 becomes 20240709T220000Z.
  local.tm_isdst = -1;
  return icaltime_from_timet_with_zone(std::mktime(&local), 0, icaltimezone_get_utc_timezone());
}

icaltimetype utcTime(std::chrono::sys_seconds time) {
  return icaltime_from_timet_with_zone(static_cast<time_t>(time.time_since_epoch().count()), 0,
                                       icaltimezone_get_utc_timezone());
}

}  // namespace almanor::exchange
