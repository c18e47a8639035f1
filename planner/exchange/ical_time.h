#pragma once
// Days and times between the system's dates and libical's times. A time in
// UTC or in a named zone is taken in the machine's own zone; a floating
// time (no zone) as it is written.

#include <libical/ical.h>

#include <chrono>
#include <optional>

#include "host/core/date.h"

namespace almanor::exchange {

// When something starts, in the machine's zone: its day, and its time of
// day unless it is a whole day (a DATE value).
struct LocalStart {
  Date day;
  std::optional<std::chrono::minutes> time;
};

// Nothing for a null time or a day the tables cannot store.
std::optional<LocalStart> localStart(icaltimetype time);
std::optional<Date> localDay(icaltimetype time);

// The day as a DATE value ("20240105").
icaltimetype dateValue(Date day);
// The start of the day in the machine's zone, as a UTC DATE-TIME (CREATED
// and COMPLETED take only those), so that localDay gives the day back.
icaltimetype startOfDayUtc(Date day);
icaltimetype utcTime(std::chrono::sys_seconds time);

}  // namespace almanor::exchange
