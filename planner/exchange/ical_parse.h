#pragma once
// iCalendar text to libical's components, line by line, so that an error
// names its line: a line that is no content line, a BEGIN without its END
// or an END that closes another component is found here; a line libical
// refuses is named by libical's parser state, and an error libical records
// in a component (X-LIC-ERROR) names the line that component begins on.

#include <cstddef>
#include <string_view>
#include <vector>

#include "host/core/result.h"
#include "planner/exchange/ical_handles.h"

namespace almanor::exchange {

struct ParsedCalendar {
  IcalComponent calendar;  // a VCALENDAR
  std::size_t line = 0;    // its BEGIN line
  // The BEGIN line of each component directly inside it, in order.
  std::vector<std::size_t> componentLines;
};

Result<std::vector<ParsedCalendar>> parseCalendars(std::string_view text);

}  // namespace almanor::exchange
