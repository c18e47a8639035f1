#include "planner/exchange/calendar_reader.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

#include "planner/exchange/calendar_properties.h"
#include "planner/exchange/content_line.h"
#include "planner/exchange/ical_parse.h"
#include "planner/exchange/ical_time.h"
#include "planner/tables/system_tables.h"

namespace almanor::exchange {
namespace {

constexpr std::string_view kFinishedRank = "___ ";

// "09:15 " for an event at a time of day, "" for a whole day.
std::string timePrefix(const LocalStart& start) {
  if (!start.time) return "";
  char text[8];
  const auto minutes = start.time->count();
  // 555 minutes after midnight give 9 and 15, so "09:15 ". With its NUL that takes seven bytes of
  // the buffer.
  std::snprintf(text, sizeof text, "%02d:%02d ", static_cast<int>(minutes / 60),
                static_cast<int>(minutes % 60));
  return text;
}

// Makes one record from the event's shared properties and the start passed in, which for a
// recurring event is that of the occurrence. The caller sets `occurrence`; `line` only serves the
// error.
Result<Entry> appointment(icalcomponent* event, icaltimetype start, std::size_t line) {
  const auto local = localStart(start);
  if (!local) return lineError(line, "an event on a day the planner cannot store");
  EntryMaker maker(tables::definitionOf("DIARY.DB"));
  maker.set("Date", Value::date(local->day));
  readSharedProperties(event, timePrefix(*local), maker);
  return std::move(maker.entry());
}

// Unlike appointment, this cannot fail: a day that localDay cannot give is handed on as an empty
// date.
Entry toDo(icalcomponent* item) {
  EntryMaker maker(tables::definitionOf("CHORE.DB"));
  readSharedProperties(item, "", maker);
  if (icalproperty* start = icalcomponent_get_first_property(item, ICAL_DTSTART_PROPERTY)) {
    maker.set("Started", Value::date(localDay(icalproperty_get_dtstart(start))));
  }
  // COMPLETED takes precedence over the status. When it is present but gives no day, the item
  // stays unfinished, because the status is then not looked at.
  std::optional<Date> finished;
  if (icalproperty* completed = icalcomponent_get_first_property(item, ICAL_COMPLETED_PROPERTY)) {
    finished = localDay(icalproperty_get_completed(completed));
  } else if (icalcomponent_get_status(item) == ICAL_STATUS_COMPLETED) {
    finished = localDay(icalcomponent_get_dtstamp(item));  // when it was last written
  }
  // Set after the shared properties were read, as is the rank below, which thereby replaces a rank
  // derived from another property.
  maker.set("Finished", Value::date(finished));
  // A finished item is ranked as the to-do form ranks it, unless the file says otherwise.
  if (finished && xProperty(item, kRankProperty).empty()) maker.setText("Rank", kFinishedRank);
  return std::move(maker.entry());
}

// RECURRENCE-ID marks an event that stands for one occurrence of the series with the same UID.
bool isReplacement(icalcomponent* event) {
  return icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY) != nullptr;
}

std::string uidOf(icalcomponent* component) {
  // libical gives null for a component without a UID, and a std::string must not be built from
  // null.
  const char* uid = icalcomponent_get_uid(component);
  return uid ? uid : "";
}

// Borrows the component: the ParsedCalendar owns it and must outlive this.
struct Placed {
  icalcomponent* component;
  std::size_t line;  // its BEGIN line
};

// The components of the kinds directly in the calendar, in order.
std::vector<Placed> componentsOf(const ParsedCalendar& parsed,
                                 std::initializer_list<icalcomponent_kind> kinds) {
  std::vector<Placed> found;
  icalcomponent* calendar = parsed.calendar.get();
  std::size_t index = 0;
  // libical keeps the position of this walk inside the calendar itself, so another walk over the
  // same calendar must not start before this one ends. Callers therefore work on the returned
  // list. `index` also counts the components skipped, as componentLines has a line for those too.
  for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
       c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT), ++index) {
    if (std::ranges::find(kinds, icalcomponent_isa(c)) == kinds.end()) continue;
    found.push_back(
        {c, index < parsed.componentLines.size() ? parsed.componentLines[index] : parsed.line});
  }
  return found;
}

// Holds the contents across calendars: call read for one after another, then take once.
class Reader {
 public:
  explicit Reader(DateRange range) : range_(range) {}

  Status read(const ParsedCalendar& parsed) {
    for (const Placed& zone : componentsOf(parsed, {ICAL_VTIMEZONE_COMPONENT})) {
      if (Status checked = checkZoneRules(zone.component); !checked)
        return lineError(zone.line, checked.error().message);
    }
    const std::vector<Placed> placed =
        componentsOf(parsed, {ICAL_VEVENT_COMPONENT, ICAL_VTODO_COMPONENT});
    // The occurrences given apart, by UID. They may stand before or after their series in the
    // file, so they are collected in a pass of their own.
    std::map<std::string, std::vector<icaltimetype>> replaced;
    for (const Placed& p : placed) {
      if (isReplacement(p.component))
        replaced[uidOf(p.component)].push_back(icalcomponent_get_recurrenceid(p.component));
    }
    for (const Placed& p : placed) {
      if (Status added = add(p, replaced[uidOf(p.component)]); !added) return added;
    }
    return {};
  }

  CalendarContents take() { return std::move(contents_); }

 private:
  // Converts one component. The order of the cases matters: a replacement is settled before recurs
  // is asked, so it is never expanded as a series.
  Status add(const Placed& placed, const std::vector<icaltimetype>& replaced) {
    icalcomponent* component = placed.component;
    if (icalcomponent_isa(component) == ICAL_VTODO_COMPONENT) {
      contents_.toDos.push_back(toDo(component));
      return {};
    }
    const icaltimetype start = icalcomponent_get_dtstart(component);
    if (icaltime_is_null_time(start))
      return lineError(placed.line, "an event without a start (DTSTART)");
    // A replacement is filed under its new start but keeps the day it replaces: an occurrence of 3
    // June moved to 5 June is an appointment on the 5th whose `occurrence` is the 3rd.
    if (isReplacement(component)) {
      return addOccurrence(component, start, placed.line,
                           icalcomponent_get_recurrenceid(component));
    }
    if (!recurs(component)) {
      auto made = appointment(component, start, placed.line);
      if (!made) return made.error();
      contents_.appointments.push_back(std::move(*made));
      return {};
    }
    auto starts = occurrencesIn(component, start, range_, replaced);
    if (!starts) return lineError(placed.line, starts.error().message);
    // Occurrences are stored by their day: an event that recurs more than
    // once a day lies on each day once, at its first time.
    std::optional<Date> lastDay;
    for (const icaltimetype& occurrence : *starts) {
      const std::optional<Date> day = localDay(occurrence);
      // Comparing with the previous day alone needs the starts in order of time. Starts at Monday
      // 09:00, Monday 15:00 and Tuesday 09:00 leave two appointments.
      if (day && day == lastDay) continue;
      lastDay = day;
      if (Status added = addOccurrence(component, occurrence, placed.line, occurrence); !added)
        return added;
    }
    return {};
  }

  // One occurrence of a recurring event, when it falls in the range.
  Status addOccurrence(icalcomponent* event, icaltimetype start, std::size_t line,
                       icaltimetype id) {
    const auto day = localDay(start);
    // Both ends of the range belong to it. A start without a day is dropped here silently, while
    // for an event that does not recur it is an error.
    if (!day || *day < range_.first || *day > range_.last) return {};
    auto made = appointment(event, start, line);
    if (!made) return made.error();
    made->occurrence = localDay(id);
    contents_.appointments.push_back(std::move(*made));
    return {};
  }

  DateRange range_;
  CalendarContents contents_;
};

}  // namespace

// Replacements are matched to their series within one calendar only; the entries of several
// calendars in the text end up in the same two lists.
Result<CalendarContents> readCalendar(std::string_view text, DateRange range) {
  auto calendars = parseCalendars(text);
  if (!calendars) return calendars.error();
  Reader reader(range);
  for (const ParsedCalendar& parsed : *calendars) {
    if (Status read = reader.read(parsed); !read) return read.error();
  }
  return reader.take();
}

}  // namespace almanor::exchange
