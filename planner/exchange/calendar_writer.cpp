/*
 * Writes diary and to-do records as one iCalendar text. writeCalendar first checks the days of the
 * records, then builds a libical tree with one component per record, has libical print it, and
 * finally reworks the printed lines so that separators in X- properties are escaped. The
 * components share one time stamp and belong to the calendar once added to it. An error at any of
 * these steps returns no partial text.
 */
#include "planner/exchange/calendar_writer.h"

#include "host/core/date_text.h"
#include "planner/exchange/calendar_properties.h"
#include "planner/exchange/content_line.h"
#include "planner/exchange/ical_handles.h"
#include "planner/exchange/ical_time.h"
#include "planner/tables/system_tables.h"

namespace almanor::exchange {
namespace {

// Adds the field's day as the property that `make` builds, or nothing when the field is blank.
// With `wholeDay` the value is a bare date, otherwise the start of that day as a UTC time, which
// COMPLETED needs because iCalendar allows no bare date there.
void addDay(icalcomponent* component, const table::Record& record, const table::TableDef& def,
            std::string_view field, icalproperty* (*make)(icaltimetype), bool wholeDay) {
  const auto day = fieldOf(record, def, field).asDate();
  if (day)
    icalcomponent_add_property(component, make(wholeDay ? dateValue(*day) : startOfDayUtc(*day)));
}

// Every day of the record can be written.
Status checkDays(const table::Record& record, const table::TableDef& def, std::string_view what) {
  // Goes through the fields by position, so the record must have the layout of `def`. Fields that
  // give no date are passed over; a day in the year 3000 still passes, one in 3001 does not.
  for (std::size_t i = 0; i < def.fields.size(); ++i) {
    const auto day = record[i].asDate();
    if (day && day->year() > kLastCalendarYear) {
      return fail("The " + std::string(what) + " \"" + textOf(record, def, "Name") + "\" of " +
                  formatDate(*day, DateFormat::Long) +
                  " cannot be written: iCalendar files here hold no day after the year " +
                  std::to_string(kLastCalendarYear));
    }
  }
  return {};
}

// The component returned has no owner yet: the caller must add it to a calendar, which then frees
// it. The properties added here belong to the component in the same way.
icalcomponent* event(const Entry& appointment, icaltimetype stamp) {
  const table::TableDef& def = tables::definitionOf("DIARY.DB");
  icalcomponent* component = icalcomponent_new_vevent();
  icalcomponent_add_property(component, icalproperty_new_dtstamp(stamp));
  addDay(component, appointment.record, def, "Date", icalproperty_new_dtstart, true);
  addSharedProperties(component, appointment.record, def, appointment.uid);
  return component;
}

icalcomponent* toDo(const Entry& item, icaltimetype stamp) {
  const table::TableDef& def = tables::definitionOf("CHORE.DB");
  icalcomponent* component = icalcomponent_new_vtodo();
  icalcomponent_add_property(component, icalproperty_new_dtstamp(stamp));
  addDay(component, item.record, def, "Started", icalproperty_new_dtstart, true);
  addDay(component, item.record, def, "Finished", icalproperty_new_completed, false);
  // Finished outweighs Started: an item with both days is COMPLETED, one with only Started is
  // INPROCESS, one with neither is NEEDSACTION.
  const bool finished = !fieldOf(item.record, def, "Finished").isBlank();
  const bool started = !fieldOf(item.record, def, "Started").isBlank();
  icalcomponent_add_property(component,
                             icalproperty_new_status(finished  ? ICAL_STATUS_COMPLETED
                                                     : started ? ICAL_STATUS_INPROCESS
                                                               : ICAL_STATUS_NEEDSACTION));
  addSharedProperties(component, item.record, def, item.uid);
  return component;
}

// libical writes the value of an X- property with its commas and semicolons
// as they are, taking it for a list. Ours (the memos, the rank) are TEXT,
// whose commas and semicolons are escaped: a server that reads them as a
// list would keep only what comes before the first. libical reads them back
// unescaped.
std::string escapedListSeparators(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash and the character after it are copied as a pair, so that what is already escaped
    // is not escaped twice: a\,b;c becomes a\,b\;c. A lone backslash at the end is copied as it
    // is.
    if (value[i] == '\\' && i + 1 < value.size()) {
      out += value.substr(i++, 2);
      continue;
    }
    if (value[i] == ',' || value[i] == ';') out += '\\';
    out += value[i];
  }
  return out;
}

// Works on unfolded lines, since a fold may part a backslash from its character; formatContentLine
// folds anew because the added backslashes lengthen the line. Other properties keep their values,
// as a second escaping would spoil their structure.
Result<std::string> withTextPropertiesEscaped(std::string_view calendar) {
  auto lines = unfoldLines(calendar);
  if (!lines) return lines.error();
  std::string out;
  for (const UnfoldedLine& unfolded : *lines) {
    auto line = parseContentLine(unfolded);
    if (!line) return line.error();
    if (line->name.starts_with("X-")) line->value = escapedListSeparators(line->value);
    out += formatContentLine(*line);
  }
  return out;
}

}  // namespace

Result<std::string> writeCalendar(const std::vector<Entry>& appointments,
                                  const std::vector<Entry>& toDos, std::chrono::sys_seconds stamp) {
  // Both lists are checked before anything is built, so a day that cannot be written never reaches
  // libical.
  for (const Entry& appointment : appointments) {
    if (Status ok = checkDays(appointment.record, tables::definitionOf("DIARY.DB"), "appointment");
        !ok)
      return ok.error();
  }
  for (const Entry& item : toDos) {
    if (Status ok = checkDays(item.record, tables::definitionOf("CHORE.DB"), "to-do item"); !ok)
      return ok.error();
  }
  const IcalComponent calendar(icalcomponent_new_vcalendar());
  icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Almanor//Almanor//EN"));
  const icaltimetype stampTime = utcTime(stamp);
  for (const Entry& appointment : appointments)
    icalcomponent_add_component(calendar.get(), event(appointment, stampTime));
  for (const Entry& item : toDos)
    icalcomponent_add_component(calendar.get(), toDo(item, stampTime));
  // The _r form returns a buffer that the caller has to free, which is the task of IcalText. It is
  // tested for null before its text is used.
  const IcalText text(icalcomponent_as_ical_string_r(calendar.get()));
  if (!text) return fail("libical could not write the calendar");
  return withTextPropertiesEscaped(text.get());
}

}  // namespace almanor::exchange
