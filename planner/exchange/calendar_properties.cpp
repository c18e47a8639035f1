/*
 * Carries the fields that the planner's entries have in common between table records and libical
 * components, in both directions. What iCalendar has a property for goes there; notes, HTML memos
 * and the exact rank go into X- properties. Reading prefers those X- properties where they hold
 * more than the standard one, so the two directions must agree on names, quoting and the HTML
 * mark.
 */
#include "planner/exchange/calendar_properties.h"

#include "planner/exchange/content_line.h"
#include "planner/exchange/ical_time.h"
#include "planner/exchange/memo_text.h"

namespace almanor::exchange {
namespace {

void addX(icalcomponent* component, std::string_view name, const std::string& value,
          bool html = false) {
  // libical copies the strings, so temporaries will do, and the component owns the property once
  // it is added.
  icalproperty* property = icalproperty_new_x(value.c_str());
  icalproperty_set_x_name(property, std::string(name).c_str());
  // xProperty finds an HTML value by this parameter, so without it the memo would not be read back
  // as HTML.
  if (html) icalproperty_add_parameter(property, icalparameter_new_fmttype("text/html"));
  icalcomponent_add_property(component, property);
}

// A memo as plain text in `plain` (DESCRIPTION when `plain` is empty) and,
// when it is HTML, as HTML in `htmlName`.
void addMemo(icalcomponent* component, std::string_view memo, std::string_view plain,
             std::string_view htmlName) {
  if (memo.empty()) return;
  const std::string text = memoPlainText(memo);
  if (plain.empty()) {
    icalcomponent_add_property(component, icalproperty_new_description(text.c_str()));
  } else {
    addX(component, plain, text);
  }
  // Comes on top of the plain text, which is written for HTML memos too, so a program that ignores
  // the X- property still shows the memo.
  if (isHtmlMemo(memo)) addX(component, htmlName, std::string(memo), true);
}

// libical answers null for a missing value, which a std::string must not be built from.
std::string text(const char* value) {
  return value ? value : "";
}

// The rank in quotes: libical drops the spaces at the end of a value, and
// the to-do form's mark of a finished item, "___ ", ends in one.
std::string quotedRank(std::string_view rank) {
  return "\"" + std::string(rank) + "\"";
}
std::string unquotedRank(std::string_view value) {
  // A value without both quotes comes back unchanged; the length check keeps a lone quote from
  // counting as a pair.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    return std::string(value.substr(1, value.size() - 2));
  return std::string(value);
}

}  // namespace

// Gives the first match, or an empty string when there is none. The walk uses the component's own
// iterator, so it must not run inside another walk over the same component's properties.
std::string xProperty(icalcomponent* component, std::string_view name, bool html) {
  for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p;
       p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
    if (!sameName(text(icalproperty_get_x_name(p)), name)) continue;
    if (html) {
      icalparameter* type = icalproperty_get_first_parameter(p, ICAL_FMTTYPE_PARAMETER);
      if (!type || !sameName(text(icalparameter_get_fmttype(type)), "text/html")) continue;
    }
    return text(icalproperty_get_x(p));
  }
  return "";
}

void addSharedProperties(icalcomponent* component, const table::Record& record,
                         const table::TableDef& def, std::string_view uid) {
  if (!uid.empty())
    icalcomponent_add_property(component, icalproperty_new_uid(std::string(uid).c_str()));
  if (const std::string name = textOf(record, def, "Name"); !name.empty()) {
    icalcomponent_add_property(component, icalproperty_new_summary(name.c_str()));
  }
  addMemo(component, textOf(record, def, "Desc"), "", kDescriptionHtmlProperty);
  addMemo(component, textOf(record, def, "Notes"), kNotesProperty, kNotesHtmlProperty);
  if (const std::string rank = textOf(record, def, "Rank"); !rank.empty()) {
    addX(component, kRankProperty, quotedRank(rank));
    const std::string digit = trimmed(rank);
    // Only a single digit from 1 to 9 also becomes a PRIORITY: "3 " gives 3, while "10" and "___ "
    // travel in the X- property alone.
    if (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') {
      icalcomponent_add_property(component, icalproperty_new_priority(digit[0] - '0'));
    }
  }
  if (const auto created = fieldOf(record, def, "Created").asDate()) {
    icalcomponent_add_property(component, icalproperty_new_created(startOfDayUtc(*created)));
  }
}

void readSharedProperties(icalcomponent* component, std::string_view namePrefix,
                          EntryMaker& maker) {
  maker.entry().uid = text(icalcomponent_get_uid(component));
  maker.setText("Name", std::string(namePrefix) + text(icalcomponent_get_summary(component)));
  maker.set("Desc", memoFromExchange(text(icalcomponent_get_description(component)),
                                     xProperty(component, kDescriptionHtmlProperty, true)));
  maker.set("Notes", memoFromExchange(xProperty(component, kNotesProperty),
                                      xProperty(component, kNotesHtmlProperty, true)));
  const std::string rank = xProperty(component, kRankProperty);
  // The X- property comes first because it holds the rank as it was typed; PRIORITY serves for
  // entries without it, and 7 becomes "7".
  if (!rank.empty()) {
    maker.setText("Rank", unquotedRank(rank));
  } else if (icalproperty* priority =
                 icalcomponent_get_first_property(component, ICAL_PRIORITY_PROPERTY)) {
    const int level = icalproperty_get_priority(priority);
    // PRIORITY 0 means undefined in iCalendar, so it sets no rank.
    if (level >= 1 && level <= 9)
      maker.setText("Rank", std::string(1, static_cast<char>('0' + level)));
  }
  if (icalproperty* created = icalcomponent_get_first_property(component, ICAL_CREATED_PROPERTY)) {
    maker.set("Created", Value::date(localDay(icalproperty_get_created(created))));
  }
}

}  // namespace almanor::exchange
