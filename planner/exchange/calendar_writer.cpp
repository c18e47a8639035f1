#include "planner/exchange/calendar_writer.h"

#include "planner/exchange/calendar_properties.h"
#include "planner/exchange/ical_handles.h"
#include "planner/exchange/ical_time.h"
#include "planner/tables/system_tables.h"

namespace almanor::exchange {
namespace {

void addDay(icalcomponent* component, const table::Record& record, const table::TableDef& def,
            std::string_view field, icalproperty* (*make)(icaltimetype), bool wholeDay) {
  const auto day = fieldOf(record, def, field).asDate();
  if (day) icalcomponent_add_property(component, make(wholeDay ? dateValue(*day) : startOfDayUtc(*day)));
}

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
  const bool finished = !fieldOf(item.record, def, "Finished").isBlank();
  const bool started = !fieldOf(item.record, def, "Started").isBlank();
  icalcomponent_add_property(component, icalproperty_new_status(finished  ? ICAL_STATUS_COMPLETED
                                                                : started ? ICAL_STATUS_INPROCESS
                                                                          : ICAL_STATUS_NEEDSACTION));
  addSharedProperties(component, item.record, def, item.uid);
  return component;
}

}  // namespace

std::string writeCalendar(const std::vector<Entry>& appointments, const std::vector<Entry>& toDos,
                          std::chrono::sys_seconds stamp) {
  const IcalComponent calendar(icalcomponent_new_vcalendar());
  icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Almanor//Almanor//EN"));
  const icaltimetype stampTime = utcTime(stamp);
  for (const Entry& appointment : appointments) icalcomponent_add_component(calendar.get(), event(appointment, stampTime));
  for (const Entry& item : toDos) icalcomponent_add_component(calendar.get(), toDo(item, stampTime));
  const IcalText text(icalcomponent_as_ical_string_r(calendar.get()));
  return text ? std::string(text.get()) : std::string();
}

}  // namespace almanor::exchange
