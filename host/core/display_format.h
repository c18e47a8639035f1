#pragma once
// How a field shows its value.

#include <string>

#include "host/core/value.h"

namespace almanor {

enum class DisplayFormat {
  Default,          // dates short ("08/16/94"), numbers whole, text as is
  DateShort,        // "08/16/94" ("mm/dd/yy", the short date of the windows)
  DateLong,         // "August 22, 1993" ("%M %D, %Y")
  DateLongPadded,   // "September 05, 1993"
  DateWeekdayLong,  // "Tuesday, August 16, 1994" (the long date of the windows)
  DayNumber,        // "22"
  YearMonth,        // "1993 August"
  Integer,          // "42"
};

std::string formatValue(const Value& value, DisplayFormat format);

}  // namespace almanor
