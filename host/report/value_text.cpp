/*
 * Picks the text for a value by its report format, and reduces a value to the key its group
 * shares. Most formats go straight to formatValue(); weekday and month names are built here from
 * the date. Names and date-based keys alike fall back to the value itself when it holds no date.
 */
#include "host/report/value_text.h"

#include <cctype>

#include "host/core/date_text.h"
#include "host/core/display_format.h"

namespace almanor::report {
namespace {

std::string dateParts(const Value& value, ValueFormat format) {
  const auto day = value.asDate();
  if (!day) return value.toText();
  switch (format) {
    case ValueFormat::Weekday:
      return std::string(weekdayName(day->dowOrd()));
    case ValueFormat::WeekdayShort:
      return std::string(weekdayName(day->dowOrd()).substr(0, 3));
    // Only Month gets here, as valueText() passes on just the three name formats.
    default:
      return std::string(monthName(day->month()));
  }
}

}  // namespace

std::string valueText(const Value& value, ValueFormat format) {
  switch (format) {
    case ValueFormat::Default:
      return formatValue(value, DisplayFormat::Default);
    case ValueFormat::Short:
      return formatValue(value, DisplayFormat::DateShort);
    case ValueFormat::Long:
      return formatValue(value, DisplayFormat::DateLong);
    case ValueFormat::LongPadded:
      return formatValue(value, DisplayFormat::DateLongPadded);
    case ValueFormat::WeekdayLong:
      return formatValue(value, DisplayFormat::DateWeekdayLong);
    case ValueFormat::Day:
      return formatValue(value, DisplayFormat::DayNumber);
    case ValueFormat::YearMonth:
      return formatValue(value, DisplayFormat::YearMonth);
    case ValueFormat::Integer:
      return formatValue(value, DisplayFormat::Integer);
    case ValueFormat::Weekday:
    case ValueFormat::WeekdayShort:
    case ValueFormat::Month:
      return value.isBlank() ? std::string() : dateParts(value, format);
  }
  return value.toText();
}

Value groupKey(const Value& value, GroupBy by) {
  const auto day = value.asDate();
  switch (by) {
    case GroupBy::Value:
      return value;
    case GroupBy::Week:
      // The Monday of the week; a Sunday belongs to the week that it ends.
      return day ? Value::date(weekEnding(*day) - 6) : value;
    case GroupBy::Month:
      // For the 17th this takes off 16 days and gives the 1st, so the dates of one month of one
      // year share a key.
      return day ? Value::date(*day - (static_cast<int>(day->day()) - 1)) : value;
    case GroupBy::FirstLetter: {
      const auto text = value.toText();
      if (text.empty()) return Value();
      // Only the first byte counts: "apple" and "Avocado" both give "A". The cast to unsigned char
      // matters because toupper() is undefined for negative values other than EOF.
      return Value::alpha(
          std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])))));
    }
  }
  return value;
}

}  // namespace almanor::report
