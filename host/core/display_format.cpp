/*
 * Turns a field's value into the text shown for it, according to the chosen format. A value that
 * does not fit the format falls back to its plain text, so a wrong format never hides what is
 * stored.
 */
#include "host/core/display_format.h"

#include <cmath>
#include <cstdio>

#include "host/core/date_text.h"

namespace almanor {
namespace {

std::string dateText(const Value& value, DateFormat format) {
  const auto day = value.asDate();
  return day ? formatDate(*day, format) : value.toText();
}

}  // namespace

std::string formatValue(const Value& value, DisplayFormat format) {
  // Blank values end here, before a date or number format can see them.
  if (value.isBlank()) return "";
  switch (format) {
    case DisplayFormat::Default:
      return value.toText();
    case DisplayFormat::DateShort:
      return dateText(value, DateFormat::Short);
    case DisplayFormat::DateLong:
      return dateText(value, DateFormat::Long);
    case DisplayFormat::DateLongPadded:
      return dateText(value, DateFormat::LongPadded);
    case DisplayFormat::DateWeekdayLong:
      return dateText(value, DateFormat::WeekdayLong);
    case DisplayFormat::DayNumber:
      return dateText(value, DateFormat::DayNumber);
    case DisplayFormat::YearMonth:
      return dateText(value, DateFormat::YearMonth);
    case DisplayFormat::Integer: {
      const auto n = value.number();
      if (!n) return value.toText();
      char buffer[32];
      // round() takes halves away from zero, so 2.5 shows as "3"; "%.0f" alone would usually round
      // it to the even "2".
      std::snprintf(buffer, sizeof buffer, "%.0f", std::round(*n));
      return buffer;
    }
  }
  return value.toText();
}

}  // namespace almanor
