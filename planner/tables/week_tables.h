#pragma once
// The tables the planner derives from the user's data: the seven week tables
// MON.DB .. SUN.DB of the displayed week, copied from DIARY.DB, and the list
// of week-ending Sundays EOW.DB.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/result.h"
#include "host/core/value.h"
#include "host/table/record_change.h"
#include "planner/tables/week.h"

namespace almanor::table {
class TableSpace;
}

namespace almanor::tables {

// One row of a week table, as the rebuild copies it from an appointment.
struct DayRow {
  Value taskNo;
  Value name;
  bool operator==(const DayRow&) const = default;
};
using DayRows = std::vector<DayRow>;

// A 64-bit FNV-1a digest of rows (TaskNo and Name, in order), as 16 hex
// digits.
std::string rowsDigest(const DayRows& rows);

// The note a rebuild leaves on each week table: the Sunday of the week it
// built them for and the digest of the DIARY.DB rows it copied for that day,
// "week ending 1994-08-21, rows 0123456789abcdef". Only a rebuild writes it,
// so rows that do not give its digest were written by something else.
struct WeekStamp {
  Date sunday;
  std::string digest;
  bool operator==(const WeekStamp&) const = default;
};
std::string stampNote(const WeekStamp& stamp);
// Nothing for a note that is not one stampNote writes.
std::optional<WeekStamp> readStampNote(std::string_view note);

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
// (TaskNo, Name) per appointment in DIARY.DB order, each table in one
// transaction with its stamp as the note. All seven tables are opened and
// the week is read before any is written: when one fails to open, nothing
// changes and the error reads "Could not open file MON.DB". When DIARY.DB
// fails to open the week tables are left empty, without a stamp, and the
// error reads "Could not open file DIARY.DB"; a DIARY.DB that fails to be
// read leaves them so too, with the read's message.
Rebuilt rebuildWeekTables(table::TableSpace& tables, Week week, DiaryWalk walk);

// The changes of DIARY.DB since the week tables last held its rows of their
// week, kept record by record as the table tells them (table::TableSpace::
// subscribeRecords), so that the tables can follow them row by row instead
// of being rebuilt. A change the table tells without its record (many
// records at once, a batch undone) or more changes than are worth following
// one by one leave only a rebuild.
class DiaryChanges {
 public:
  void add(const table::RecordChange* change);
  void clear();
  bool empty() const { return records_.empty() && followable_; }
  bool followable() const { return followable_; }

  // A changed record: the row it gave the week tables before its first
  // change since the tables were made (nothing for a record new since).
  struct Changed {
    table::RecordId id = 0;
    std::optional<Date> day;
    DayRow row;
  };
  const std::vector<Changed>& records() const { return records_; }

 private:
  std::vector<Changed> records_;  // in the order of their first change
  bool followable_ = true;
};

// Brings the week tables of `week`, which held DIARY.DB's rows of that week
// before `changes`, to DIARY.DB as it stands: each changed record's old row
// taken out, its row as it is now put where DIARY.DB's order places it when
// it falls in the week, and each table changed given the stamp a rebuild
// would give its rows. A table that does not hold a row the changes name
// fails (the caller rebuilds); each table's rows and stamp change together.
Status followDiaryChanges(table::TableSpace& tables, Week week, const DiaryChanges& changes);

// Refills EOW.DB with the 157 Sundays from 52 weeks before to 104 weeks after
// the week of `today`, in ascending order. A table that fails to open keeps
// its rows ("Could not open file EOW.DB").
Status regenerateWeekList(table::TableSpace& tables, Date today);

}  // namespace almanor::tables
