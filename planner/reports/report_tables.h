#pragma once
// The report tables, rebuilt from the live tables right before a report
// runs: the calendar's day-by-day DIARYREP.DB, and the to-do and card
// selections CHOREREP.DB and CARDREP.DB, each with the fields the system's
// definition of it names (system_tables.h). Table work only: what the user
// must be told comes back as a notice for the reports form to show.

#include <optional>
#include <string>
#include <string_view>

#include "host/core/date.h"

namespace almanor::table {
class TableSpace;
}

namespace almanor::reports {

// A message box: "Error" / "Could not open file DIARY.DB".
struct Notice {
  std::string caption;
  std::string text;
  bool operator==(const Notice&) const = default;
};

// Name of the calendar's filler rows, which stand for no appointment.
inline constexpr std::string_view kFillerName = "~";
// Rank of the fillers that complete a day when the calendar runs to its end.
inline constexpr std::string_view kOpenEndRank = "___";

// Empties DIARYREP.DB and writes the appointments of DIARY.DB from
// `startDate` on, for `weeksSpan` weeks (0 or less: no end), day by day:
// each day at least two rows (fillers make up the rest), from `startDate`
// up to the Sunday of the last appointment's week (the first week when
// there is none).
std::optional<Notice> DiaryQuery(table::TableSpace& tables, Date startDate, int weeksSpan);

// "Open", "Started" or "Finished" to-do records into CHOREREP.DB (the
// finished ones newest first); any other case does nothing.
std::optional<Notice> ChoreQuery(table::TableSpace& tables, std::string_view theCase);

// "Business" (a Firm) or "Non Business" (no Firm) cards into CARDREP.DB;
// any other case does nothing.
std::optional<Notice> CardQuery(table::TableSpace& tables, std::string_view theCase);

}  // namespace almanor::reports
