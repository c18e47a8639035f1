/*
 * Holds the fixed table of weekdays and finds a date's entry in it by arithmetic on the day of the
 * week.
 */
#include "planner/tables/week.h"

namespace almanor::tables {

// Each entry stands at the index equal to its offset, which weekDayOf relies on.
const std::array<WeekDay, 7>& weekDays() {
  static const std::array<WeekDay, 7> days = {{
      {0, "Monday", "Mon_day", "MON", "MonRecord", "MON.MonRecord", "MON.DB"},
      {1, "Tuesday", "Tue_day", "TUE", "TueRecord", "TUE.TueRecord", "TUE.DB"},
      {2, "Wednesday", "Wed_day", "WED", "WedRecord", "WED.WedRecord", "WED.DB"},
      {3, "Thursday", "Thu_day", "THU", "ThuRecord", "THU.ThuRecord", "THU.DB"},
      {4, "Friday", "Fri_day", "FRI", "FriRecord", "FRI.FriRecord", "FRI.DB"},
      {5, "Saturday", "Sat_day", "SAT", "SatRecord", "SAT.SatRecord", "SAT.DB"},
      {6, "Sunday", "Sun_day", "SUN", "SunRecord", "SUN.SunRecord", "SUN.DB"},
  }};
  return days;
}

const WeekDay& weekDayOf(Date day) {
  // Sunday (1) is the last of the week; Monday (2) the first.
  const int dow = day.dowOrd();
  // Monday 2 gives index 0 and Saturday 7 gives 5; Sunday 1 would give -1, so it is set to 6.
  return weekDays()[static_cast<std::size_t>(dow == 1 ? 6 : dow - 2)];
}

}  // namespace almanor::tables
