#pragma once
// Appointments (DIARY.DB) and to-do items (CHORE.DB) as one iCalendar file:
// each appointment an all-day VEVENT on its Date, each to-do item a VTODO
// (DTSTART its Started day, COMPLETED and STATUS:COMPLETED when Finished).
// docs/exchange.md has the mapping field by field.

#include <chrono>
#include <string>
#include <vector>

#include "planner/exchange/entry.h"

namespace almanor::exchange {

// `stamp` is the DTSTAMP of every component: when the file is written.
std::string writeCalendar(const std::vector<Entry>& appointments, const std::vector<Entry>& toDos,
                          std::chrono::sys_seconds stamp);

}  // namespace almanor::exchange
