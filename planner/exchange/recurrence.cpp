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

bool earlier(icaltimetype a, icaltimetype b) {
  return icaltime_compare(a, b) < 0;
}

// A day as icaltime_compare_date_only sees it: in UTC, unless a DATE.
int dayKey(icaltimetype time) {
  const icaltimetype utc = icaltime_convert_to_zone(time, icaltimezone_get_utc_timezone());
  return (utc.year * 100 + utc.month) * 100 + utc.day;
}

// The occurrences an event leaves out (its EXDATEs and those other
// components replace), looked up as sameOccurrence matches them without
// comparing every start with every one: a file may hold thousands of each.
class LeftOut {
 public:
  void add(icaltimetype time) {
    anyDays_.push_back(dayKey(time));
    if (time.is_date) {
      wholeDays_.push_back(dayKey(time));
    } else {
      times_.push_back(time);
    }
  }
  void sort() {
    std::ranges::sort(anyDays_);
    std::ranges::sort(wholeDays_);
    std::ranges::sort(times_, earlier);
  }
  bool contains(icaltimetype start) const {
    if (start.is_date) return std::ranges::binary_search(anyDays_, dayKey(start));
    return std::ranges::binary_search(wholeDays_, dayKey(start)) ||
           std::ranges::binary_search(times_, start, earlier);
  }

 private:
  std::vector<int> anyDays_;    // the day of each
  std::vector<int> wholeDays_;  // the days of DATEs
  std::vector<icaltimetype> times_;
};

bool anySet(const short* values) {
  return values[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

// libical walks a rule by its frequency's step and tests each step against
// the rule's parts: a rule by the hour, minute or second that only certain
// months or days match takes millions of steps between occurrences, and one
// that no day matches never ends. Those are refused before they are walked.
Status checkWalkable(const icalrecurrencetype& rule) {
  if (rule.freq != ICAL_SECONDLY_RECURRENCE && rule.freq != ICAL_MINUTELY_RECURRENCE &&
      rule.freq != ICAL_HOURLY_RECURRENCE) {
    return {};
  }
  bool numberedDay = false;
  for (const short* day = rule.by_day; *day != ICAL_RECURRENCE_ARRAY_MAX; ++day)
    numberedDay = numberedDay || icalrecurrencetype_day_position(*day) != 0;
  if (numberedDay || anySet(rule.by_month) || anySet(rule.by_month_day) ||
      anySet(rule.by_year_day) || anySet(rule.by_week_no) || anySet(rule.by_set_pos)) {
    return fail(
        "a recurrence by the hour, minute or second limited to certain months or days "
        "(BYMONTH, BYMONTHDAY, BYYEARDAY, BYWEEKNO, BYSETPOS or a numbered BYDAY)");
  }
  return {};
}

// The rule's starts in the range. A rule without COUNT starts its walk at
// the range (a day early, for zones); one with a COUNT walks from the start.
Status expandRule(const icalrecurrencetype& rule, icaltimetype start, DateRange range,
                  std::vector<icaltimetype>& starts) {
  if (Status walkable = checkWalkable(rule); !walkable) return walkable;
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
      const icalrecurrencetype rule = icalproperty_get_rrule(p);
      if (Status walkable = checkWalkable(rule); !walkable)
        return fail("a time zone with " + walkable.error().message);
      const IcalRecurIterator iterator(icalrecur_iterator_new(rule, start));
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
  LeftOut left;
  for (const icaltimetype& time : replaced) left.add(time);
  for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
       p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
    left.add(icalproperty_get_exdate(p));
  }
  left.sort();
  std::erase_if(starts, [&](icaltimetype s) { return left.contains(s); });
  std::ranges::sort(starts,
                    [](icaltimetype a, icaltimetype b) { return icaltime_compare(a, b) < 0; });
  starts.erase(std::unique(starts.begin(), starts.end(), sameOccurrence), starts.end());
  return starts;
}

}  // namespace almanor::exchange
