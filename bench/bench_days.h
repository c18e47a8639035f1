#pragma once
// The days the benchmarks work on: the planner starts on Wednesday 17 June
// 2020, in the week of 15 to 21 June, and switches to the week after.

#include <string>

#include "host/core/date.h"

namespace almanor::bench {

inline Date benchToday() {
  return *Date::fromYmd(2020, 6, 17);
}
inline Date benchMonday() {
  return *Date::fromYmd(2020, 6, 15);
}
inline Date benchSunday() {
  return benchMonday() + 6;
}
// The calendar report's span from that Monday.
inline constexpr int kReportWeeks = 52;

// "06/21/2020", as a user types a date.
std::string typedDate(Date day);

}  // namespace almanor::bench
