#pragma once
// Date texts: what users type and what the windows and reports show.

#include <string>
#include <string_view>

#include "host/core/date.h"
#include "host/core/result.h"

namespace almanor {

enum class DateFormat {
  Short,        // "08/16/94"  (mm/dd/yy; also the short date of the windows)
  Long,         // "August 22, 1993"  ("%M %D, %Y")
  LongPadded,   // "September 05, 1993"  (the reports form's long date)
  WeekdayLong,  // "Tuesday, August 16, 1994"
  DayNumber,    // "22"  ("%D")
  YearMonth,    // "1993 August"  ("%Y %M")
  Iso,          // "1994-08-16"
};

std::string formatDate(Date date, DateFormat format);

// The short form "08/16/94".
inline std::string strVal(Date date) {
  return formatDate(date, DateFormat::Short);
}

// Reads a date typed by a user: month first (m/d/yy, m/d/yyyy; '/', '-' or '.'
// between the parts), ISO yyyy-mm-dd, and the long forms shown above. A
// two-digit year falls in the window from 80 years before `today` to 19 years
// after it. Anything else fails with "not a date".
Result<Date> dateVal(std::string_view text, Date today);

std::string_view monthName(unsigned month);  // 1 = "January"
std::string_view weekdayName(int dowOrd);    // 1 = "Sunday"

}  // namespace almanor
