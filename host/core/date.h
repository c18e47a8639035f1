#pragma once
// A calendar day on std::chrono's civil calendar, with arithmetic in days.

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>

namespace almanor {

class Date {
 public:
  // 1 January 1970; prefer fromYmd or fromDays.
  constexpr Date() = default;
  constexpr explicit Date(std::chrono::sys_days days) : days_(days) {}

  // Nothing for an impossible day (month 13, 30 February ...).
  static std::optional<Date> fromYmd(int year, unsigned month, unsigned day);
  static constexpr Date fromDays(std::int64_t daysSinceEpoch) {
    return Date(std::chrono::sys_days(std::chrono::days(daysSinceEpoch)));
  }

  std::chrono::sys_days sysDays() const { return days_; }
  std::chrono::year_month_day ymd() const { return std::chrono::year_month_day(days_); }
  std::int64_t daysSinceEpoch() const { return days_.time_since_epoch().count(); }
  int year() const;
  unsigned month() const;
  unsigned day() const;
  // Weekday numbered 1 Sunday, 2 Monday ... 7 Saturday.
  int dowOrd() const;

  Date operator+(std::int64_t days) const { return fromDays(daysSinceEpoch() + days); }
  Date operator-(std::int64_t days) const { return fromDays(daysSinceEpoch() - days); }
  std::int64_t operator-(Date other) const { return daysSinceEpoch() - other.daysSinceEpoch(); }
  auto operator<=>(const Date&) const = default;

 private:
  std::chrono::sys_days days_{};
};

// 3 October 1962: a date counts as present only when it is later than this.
inline constexpr Date kGuardDate = Date(
    std::chrono::sys_days(std::chrono::year(1962) / std::chrono::October / std::chrono::day(3)));

// 1 January of the year 1 and 31 December 9999, the first and the last day a
// table stores (its dates are written with four-digit years).
inline constexpr Date kFirstDate =
    Date(std::chrono::sys_days(std::chrono::year(1) / std::chrono::January / std::chrono::day(1)));
inline constexpr Date kLastDate = Date(
    std::chrono::sys_days(std::chrono::year(9999) / std::chrono::December / std::chrono::day(31)));

// The one test for "a date is present": set and later than the guard date.
inline bool isPresent(std::optional<Date> date) {
  return date && *date > kGuardDate;
}

// The week rule of the whole system: a week runs Monday to Sunday and is
// named by its Sunday. The Sunday on or after `day` (a Sunday is its own).
Date weekEnding(Date day);

// A day a table can store: from kFirstDate to kLastDate.
inline bool isStorable(Date day) {
  return day >= kFirstDate && day <= kLastDate;
}
// The Sunday ending the week of `day` when a table can store it; nothing for
// the last days of 9999, whose Sunday lies in the year 10000.
std::optional<Date> storableWeekEnding(Date day);

}  // namespace almanor
