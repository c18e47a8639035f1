#pragma once
// The tables the planner derives from the user's data: the seven week tables
// MON.DB .. SUN.DB of the displayed week, copied from DIARY.DB, and the list
// of week-ending Sundays EOW.DB.

#include "forms/alm/week.h"
#include "host/core/result.h"

namespace almanor::table { class TableSpace; }

namespace almanor::alm {

// How the rebuild finds the week's appointments in DIARY.DB.
enum class DiaryWalk {
  Seek,  // seek each day of the week on the date key, then walk to Sunday
  Scan,  // visit every record and copy those of the week
};

// What a rebuild did: whether it emptied the week tables (and refilled what
// it could), and what went wrong, in words fit for the user.
struct Rebuilt {
  bool rewritten = false;
  Status status;
};

// Refills the seven week tables with the appointments of `week`, one row
// (TaskNo, Name) per appointment in DIARY.DB order. All seven tables are
// opened before any is emptied: when one fails to open, nothing changes and
// the error reads "Could not open file MON.DB". When DIARY.DB fails to open
// the week tables are left empty and the error reads "Could not open file
// DIARY.DB".
Rebuilt rebuildWeekTables(table::TableSpace& tables, Week week, DiaryWalk walk);

// Refills EOW.DB with the 157 Sundays from 52 weeks before to 104 weeks after
// the week of `today`, in ascending order. A table that fails to open keeps
// its rows ("Could not open file EOW.DB").
Status regenerateWeekList(table::TableSpace& tables, Date today);

}  // namespace almanor::alm
