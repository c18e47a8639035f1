#pragma once
// The occurrences of a recurring event within a range of days, by libical's
// recurrence iterator: every RRULE and RDATE, less its EXDATEs and the
// occurrences that other components of the same UID replace (RECURRENCE-ID).

#include <libical/ical.h>

#include <cstddef>
#include <vector>

#include "host/core/date.h"
#include "host/core/result.h"

namespace almanor::exchange {

struct DateRange {
  Date first;
  Date last;  // included
};

// How many steps of a rule the expansion takes at most before it reports
// the rule as too dense for the range.
inline constexpr std::size_t kRecurrenceStepLimit = 100000;

bool recurs(icalcomponent* event);

// How many changes a time zone's rule may make in its first hundred years.
// libical keeps every change of a zone, from its first, up to the year of
// each time it converts: a rule that recurs by the minute would fill the
// memory, so a zone past the limit is refused before any time is read.
inline constexpr std::size_t kZoneChangeLimit = 1000;
Status checkZoneRules(icalcomponent* zone);

// The starts of the event's occurrences whose day lies in the range, in
// order, without repeats; `replaced` are the RECURRENCE-IDs to leave out.
Result<std::vector<icaltimetype>> occurrencesIn(icalcomponent* event, icaltimetype start,
                                                DateRange range,
                                                const std::vector<icaltimetype>& replaced);

// Whether two starts name the same occurrence (by day alone when either is a DATE).
bool sameOccurrence(icaltimetype a, icaltimetype b);

}  // namespace almanor::exchange
