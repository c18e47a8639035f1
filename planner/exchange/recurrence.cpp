#include "planner/exchange/recurrence.h"

#include <algorithm>

#include "planner/exchange/ical_handles.h"
#include "planner/exchange/ical_time.h"

namespace almanor::exchange {
namespace {

bool inRange(icaltimetype time, DateRange range) {
  const auto day = localDay(time);
  return day && *day >= range.first && *day <= range.last;
}

bool pastRange(icaltimetype time, DateRange range) {
  const auto day = localDay(time);
  return !day || *day > range.last;
}

// The rule's starts in the range. A rule without COUNT starts its walk at
// the range (a day early, for zones); one with a COUNT walks from the start.
Status expandRule(const icalrecurrencetype& rule, icaltimetype start, DateRange range,
                  std::vector<icaltimetype>& starts) {
  const IcalRecurIterator iterator(icalrecur_iterator_new(rule, start));
  if (!iterator) return fail("a recurrence rule libical does not read");
  if (rule.count == 0) {
    icaltimetype from = start;
    const icaltimetype rangeStart = dateValue(range.first - 1);
    from.year = rangeStart.year;
    from.month = rangeStart.month;
    from.day = rangeStart.day;
    if (icaltime_compare(from, start) > 0) icalrecur_iterator_set_start(iterator.get(), from);
  }
  for (std::size_t steps = 0;; ++steps) {
    if (steps == kRecurrenceStepLimit) {
      return fail("a recurrence that makes more than " + std::to_string(kRecurrenceStepLimit) +
                  " occurrences before the end of the range");
    }
    const icaltimetype next = icalrecur_iterator_next(iterator.get());
    if (icaltime_is_null_time(next) || pastRange(next, range)) return {};
    if (inRange(next, range)) starts.push_back(next);
  }
}

}  // namespace

bool sameOccurrence(icaltimetype a, icaltimetype b) {
  if (a.is_date || b.is_date) return icaltime_compare_date_only(a, b) == 0;
  return icaltime_compare(a, b) == 0;
}

Status checkZoneRules(icalcomponent* zone) {
  constexpr int kYearsWalked = 100;
  for (icalcomponent* part = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); part;
       part = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
    const icaltimetype start = icalcomponent_get_dtstart(part);
    if (icaltime_is_null_time(start)) continue;
    for (icalproperty* p = icalcomponent_get_first_property(part, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(part, ICAL_RRULE_PROPERTY)) {
      const IcalRecurIterator iterator(icalrecur_iterator_new(icalproperty_get_rrule(p), start));
      if (!iterator) return fail("a time zone rule libical does not read");
      std::size_t changes = 0;
      for (icaltimetype next = icalrecur_iterator_next(iterator.get());
           !icaltime_is_null_time(next) && next.year - start.year < kYearsWalked;
           next = icalrecur_iterator_next(iterator.get())) {
        if (++changes > kZoneChangeLimit) {
          return fail("a time zone whose rule changes more than " +
                      std::to_string(kZoneChangeLimit) + " times in a hundred years");
        }
      }
    }
  }
  return {};
}

bool recurs(icalcomponent* event) {
  return icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY) != nullptr ||
         icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY) != nullptr;
}

Result<std::vector<icaltimetype>> occurrencesIn(icalcomponent* event, icaltimetype start,
                                                DateRange range,
                                                const std::vector<icaltimetype>& replaced) {
  std::vector<icaltimetype> starts;
  for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); p;
       p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
    if (Status expanded = expandRule(icalproperty_get_rrule(p), start, range, starts); !expanded) {
      return expanded.error();
    }
  }
  for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); p;
       p = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
    const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
    const icaltimetype time = icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time;
    if (inRange(time, range)) starts.push_back(time);
  }
  if (!icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY) && inRange(start, range)) {
    starts.push_back(start);  // RDATEs alone: the first occurrence is the start itself
  }
  std::vector<icaltimetype> left = replaced;
  for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
       p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
    left.push_back(icalproperty_get_exdate(p));
  }
  std::erase_if(starts, [&](icaltimetype s) {
    return std::ranges::any_of(left, [&](icaltimetype x) { return sameOccurrence(s, x); });
  });
  std::ranges::sort(starts,
                    [](icaltimetype a, icaltimetype b) { return icaltime_compare(a, b) < 0; });
  starts.erase(std::unique(starts.begin(), starts.end(), sameOccurrence), starts.end());
  return starts;
}

}  // namespace almanor::exchange
