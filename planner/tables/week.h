#pragma once
// The week of the planner: Monday to Sunday, named by the Sunday that ends
// it, and the seven weekdays with the table, list and fields that show them.

#include <array>
#include <string_view>

#include "host/core/date.h"

namespace almanor::tables {

// One weekday of the displayed week, Monday (offset 0) to Sunday (offset 6).
struct WeekDay {
  int offset;                   // days after the week's Monday
  std::string_view label;       // "Monday"
  std::string_view dayField;    // "Mon_day"
  std::string_view frame;       // "MON"
  std::string_view record;      // "MonRecord"
  std::string_view recordPath;  // "MON.MonRecord"
  std::string_view table;       // "MON.DB"
};

const std::array<WeekDay, 7>& weekDays();
// The weekday of a date (whose dowOrd is 1 Sunday .. 7 Saturday).
const WeekDay& weekDayOf(Date day);

// The closed range Monday .. Sunday of the week ending `sunday`.
struct Week {
  Date sunday;
  Date monday() const { return sunday - 6; }
  Date day(const WeekDay& d) const { return monday() + d.offset; }
  bool contains(Date day) const { return day >= monday() && day <= sunday; }
};

}  // namespace almanor::tables
