#pragma once
// Reads iCalendar files into appointments (from VEVENTs) and to-do items
// (from VTODOs); other components are left out. An event at a time of day
// keeps its start in front of its title ("09:15 Dentist"); a recurring
// event becomes one appointment per occurrence within a range of days.
// docs/exchange.md has the mapping field by field.

#include <cstddef>
#include <string_view>
#include <vector>

#include "host/core/result.h"
#include "planner/exchange/entry.h"
#include "planner/exchange/recurrence.h"

namespace almanor::exchange {

struct CalendarContents {
  std::vector<Entry> appointments;  // records of DIARY.DB, TaskNo blank
  std::vector<Entry> toDos;         // records of CHORE.DB, TaskNo blank
};

// `range` bounds the occurrences made of a recurring event (and of the
// occurrences a file gives apart, with RECURRENCE-ID); events that do not
// recur are read whatever their day. A broken line, or an event without a
// start or on a day the tables cannot store, is an error naming its line.
Result<CalendarContents> readCalendar(std::string_view text, DateRange range);

}  // namespace almanor::exchange
