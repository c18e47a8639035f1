#pragma once
// The properties appointments and to-do items share in iCalendar: the
// memos as plain text beside their HTML, the rank, the creation day.

#include <libical/ical.h>

#include <string>
#include <string_view>

#include "host/core/value.h"
#include "planner/exchange/entry.h"

namespace almanor::exchange {

inline constexpr std::string_view kRankProperty = "X-ALMANOR-RANK";
inline constexpr std::string_view kNotesProperty = "X-ALMANOR-NOTES";
inline constexpr std::string_view kNotesHtmlProperty = "X-ALMANOR-ALT-NOTES";
inline constexpr std::string_view kDescriptionHtmlProperty = "X-ALT-DESC";

// UID, SUMMARY (Name), DESCRIPTION and X-ALT-DESC (Desc), X-ALMANOR-NOTES and
// X-ALMANOR-ALT-NOTES (Notes), X-ALMANOR-RANK and PRIORITY (Rank), CREATED.
void addSharedProperties(icalcomponent* component, const table::Record& record,
                         const table::TableDef& def, std::string_view uid);

// Their fields read back; the name gets `namePrefix` before SUMMARY.
void readSharedProperties(icalcomponent* component, std::string_view namePrefix, EntryMaker& maker);

// The text of the x-property of the name; with `html`, only one whose
// FMTTYPE is text/html. "" when there is none.
std::string xProperty(icalcomponent* component, std::string_view name, bool html = false);

}  // namespace almanor::exchange
