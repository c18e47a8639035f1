#include "forms/alm/week_tables.h"

#include <array>
#include <string>

#include "host/form/could_not_open.h"
#include "host/table/table_space.h"
#include "host/table/tcursor.h"

namespace almanor::alm {
namespace {

using table::TCursor;
using table::TableSpace;

Status couldNotOpen(std::string_view file) {
  return fail(form::couldNotOpen(file));
}

// The seven week tables, open together for one rebuild.
class WeekTableWriters {
 public:
  // Opens all seven; the first that fails is named and none is touched.
  Status open(TableSpace& tables) {
    for (const WeekDay& day : weekDays()) {
      if (!at(day).open(tables, day.table)) return couldNotOpen(day.table);
    }
    return {};
  }

  Status empty() {
    for (const WeekDay& day : weekDays()) {
      if (Status s = at(day).edit(); !s) return s;
      if (Status s = at(day).empty(); !s) return s;
    }
    return {};
  }

  // A row after the last one written, so the rows keep the order of writing.
  Status append(const WeekDay& day, const Value& taskNo, const Value& name) {
    TCursor& cursor = at(day);
    if (Status s = cursor.insertAfterRecord(); !s) return s;
    if (Status s = cursor.setField("TaskNo", taskNo); !s) return s;
    return cursor.setField("Name", name);
  }

  // Back to the first row of each, then closed (which writes the last row).
  Status close() {
    Status result;
    for (const WeekDay& day : weekDays()) {
      TCursor& cursor = at(day);
      Status home = cursor.home();
      Status closed = cursor.close();
      if (result && !home) result = home;
      if (result && !closed) result = closed;
    }
    return result;
  }

 private:
  TCursor& at(const WeekDay& day) { return cursors_[static_cast<std::size_t>(day.offset)]; }
  std::array<TCursor, 7> cursors_;
};

// Copies the appointment the diary cursor stands on when it lies in the week.
Status copyIfInWeek(const TCursor& diary, Week week, WeekTableWriters& out, bool& pastWeek) {
  auto date = diary.field("Date");
  if (!date) return date.error();
  const std::optional<Date> day = date->asDate();
  pastWeek = day && *day > week.sunday;
  if (!day || !week.contains(*day)) return {};
  auto taskNo = diary.field("TaskNo");
  if (!taskNo) return taskNo.error();
  auto name = diary.field("Name");
  if (!name) return name.error();
  return out.append(weekDayOf(*day), *taskNo, *name);
}

// At most seven seeks on the date key, then a walk that ends at the first
// record after Sunday: the cost follows the week, not the table.
Status seekAndWalk(TCursor& diary, Week week, WeekTableWriters& out) {
  bool found = false;
  for (const WeekDay& day : weekDays()) {
    if (diary.qlocate(Value::date(week.day(day)))) {
      found = true;
      break;
    }
  }
  if (!found) return {};  // no appointment in the week
  bool pastWeek = false;
  while (!diary.eot()) {
    if (Status s = copyIfInWeek(diary, week, out, pastWeek); !s) return s;
    if (pastWeek || !diary.nextRecord()) break;
  }
  return {};
}

Status scanAll(TCursor& diary, Week week, WeekTableWriters& out) {
  return diary.scan([](const TCursor&) { return true; },
                    [&](TCursor& cursor) {
                      bool pastWeek = false;
                      return copyIfInWeek(cursor, week, out, pastWeek);
                    });
}

}  // namespace

Rebuilt rebuildWeekTables(TableSpace& tables, Week week, DiaryWalk walk) {
  WeekTableWriters out;
  if (Status s = out.open(tables); !s) return {false, s};
  if (Status s = out.empty(); !s) {
    (void)out.close();
    return {true, s};
  }
  Status copied;
  TCursor diary;
  if (!diary.open(tables, "DIARY.DB")) {
    copied = couldNotOpen("DIARY.DB");
  } else {
    copied = walk == DiaryWalk::Seek ? seekAndWalk(diary, week, out) : scanAll(diary, week, out);
  }
  Status closed = out.close();
  if (diary.isOpen()) (void)diary.close();
  return {true, copied ? closed : copied};
}

Status regenerateWeekList(TableSpace& tables, Date today) {
  TCursor eow;
  if (!eow.open(tables, "EOW.DB")) return couldNotOpen("EOW.DB");
  if (Status s = eow.edit(); !s) return s;
  if (Status s = eow.empty(); !s) return s;
  const Date sunday = weekEnding(today);
  for (Date d = sunday - 364; d <= sunday + 728; d = d + 7) {
    if (Status s = eow.insertAfterRecord(); !s) return s;
    if (Status s = eow.setField("Eow_date", Value::date(d)); !s) return s;
  }
  return eow.close();
}

}  // namespace almanor::alm
