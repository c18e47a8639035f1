/*
 * Turns calendar text into libical components in a single pass: each unfolded line is checked here
 * first, with a stack of open components to match BEGIN and END, before it may go to the one
 * parser shared by the whole text. libical hands a finished calendar back on the line that closes
 * it, and the errors recorded in it are looked up before it joins the list. The first error ends
 * the read, and calendars finished before it are dropped.
 */
#include "planner/exchange/ical_parse.h"

#include <string>

#include "host/core/utf8.h"
#include "host/core/value.h"
#include "planner/exchange/content_line.h"

namespace almanor::exchange {
namespace {

struct Open {
  std::string name;
  std::size_t line = 0;
};

// The first error libical recorded in the component or one inside it.
const char* recordedError(icalcomponent* component) {
  if (icalproperty* error = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY)) {
    return icalproperty_get_xlicerror(error);
  }
  // libical keeps the position of such a walk in the component being walked, so the recursion,
  // which walks `inner`, does not disturb this loop.
  for (icalcomponent* inner = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT);
       inner; inner = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
    if (const char* message = recordedError(inner)) return message;
  }
  return nullptr;
}

// The BEGIN line of the component holding libical's first recorded error.
Status checkRecordedErrors(const ParsedCalendar& parsed) {
  icalcomponent* calendar = parsed.calendar.get();
  if (icalproperty* error = icalcomponent_get_first_property(calendar, ICAL_XLICERROR_PROPERTY)) {
    return lineError(parsed.line, icalproperty_get_xlicerror(error));
  }
  // Counts in step with componentLines, which was filled in file order: an error in the second
  // component, or nested anywhere in it, is found at index 1 and so gets that component's BEGIN
  // line.
  std::size_t index = 0;
  for (icalcomponent* inner = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT);
       inner; inner = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT), ++index) {
    if (const char* message = recordedError(inner)) {
      return lineError(
          index < parsed.componentLines.size() ? parsed.componentLines[index] : parsed.line,
          message);
    }
  }
  return {};
}

}  // namespace

Result<std::vector<ParsedCalendar>> parseCalendars(std::string_view text) {
  auto lines = unfoldLines(text);
  if (!lines) return lines.error();
  const IcalParser parser(icalparser_new());
  std::vector<ParsedCalendar> calendars;
  ParsedCalendar current;
  std::vector<Open> open;
  for (const UnfoldedLine& unfolded : *lines) {
    // iCalendar is UTF-8 throughout (RFC 5545 names no other charset).
    if (!isValidUtf8(unfolded.text)) return lineError(unfolded.line, "text that is not UTF-8");
    auto line = parseContentLine(unfolded);
    if (!line) return line.error();
    const std::string component = unescapeText(line->value);
    if (line->name == "BEGIN") {
      if (open.empty() && !sameName(component, "VCALENDAR")) {
        return lineError(line->line, "BEGIN:" + component + " where a calendar should begin");
      }
      if (open.empty()) current.line = line->line;
      if (open.size() == 1) current.componentLines.push_back(line->line);
      open.push_back({component, line->line});
    } else if (open.empty()) {
      return lineError(line->line, "a line outside any BEGIN:VCALENDAR and END:VCALENDAR");
    } else if (line->name == "END") {
      if (!sameName(component, open.back().name)) {
        return lineError(line->line, "END:" + component +
                                         " does not close BEGIN:" + open.back().name + " of line " +
                                         std::to_string(open.back().line));
      }
      open.pop_back();
    } else if (line->value.empty()) {
      // A property without a value says nothing ("UID:", "DESCRIPTION:",
      // written by some programs), and libical refuses the whole file for it.
      continue;
    }
    // libical reads from a buffer of the caller's, which it leaves as it was.
    std::string buffer = unfolded.text;
    // Null until the END that closes the outermost component; from then on the tree is ours, and
    // `done` frees it if it is not moved on.
    IcalComponent done(icalparser_add_line(parser.get(), buffer.data()));
    if (icalparser_get_state(parser.get()) == ICALPARSER_ERROR) {
      return lineError(line->line,
                       "a line libical does not read: \"" + unfolded.text.substr(0, 40) + "\"");
    }
    if (done) {
      current.calendar = std::move(done);
      if (Status checked = checkRecordedErrors(current); !checked) return checked.error();
      calendars.push_back(std::move(current));
      // The move leaves `line` as it was, so the next calendar starts from a fresh value.
      current = ParsedCalendar{};
    }
  }
  // The innermost open component is the one reported: text that stops inside an event names the
  // event's BEGIN line, not the calendar's.
  if (!open.empty()) {
    return lineError(open.back().line,
                     "BEGIN:" + open.back().name + " has no END:" + open.back().name);
  }
  return calendars;
}

}  // namespace almanor::exchange
