#pragma once
// Appointments (DIARY.DB) and to-do items (CHORE.DB) as one iCalendar file:
// each appointment an all-day VEVENT on its Date, each to-do item a VTODO
// (DTSTART its Started day, COMPLETED and STATUS:COMPLETED when Finished).
// docs/exchange.md has the mapping field by field.

#include <chrono>
#include <string>
#include <vector>

#include "host/core/result.h"
#include "planner/exchange/entry.h"

namespace almanor::exchange {

// libical writes no day after this year.
inline constexpr int kLastCalendarYear = 3000;

// `stamp` is the DTSTAMP of every component: when the file is written. A
// record with a day after kLastCalendarYear is an error naming it.
Result<std::string> writeCalendar(const std::vector<Entry>& appointments,
                                  const std::vector<Entry>& toDos, std::chrono::sys_seconds stamp);

}  // namespace almanor::exchange
