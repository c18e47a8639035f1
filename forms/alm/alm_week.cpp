// The week arithmetic of the window, the week switch and the rebuilds of
// the week tables and of the week-ending list.

#include "forms/alm/alm_calendar.h"

namespace almanor::alm {

Date AlmCalendar::WeekEnding(Date theDate) const { return weekEnding(theDate); }

Week AlmCalendar::displayedWeek() const {
  const std::optional<Date> stored = obj("WeekEndingDate").value().asDate();
  return Week{stored ? *stored : weekEnding(today())};
}

void AlmCalendar::storeWeek(Date sunday) {
  edit();
  // The one VAR.DB record is shared: post and release it at once.
  (void)obj("WeekEndingDate").setValue(Value::date(sunday));
  postRecord();
  unlockRecord();
}

void AlmCalendar::weekSwitch(Date day) {
  storeWeek(WeekEnding(day));
  endEdit();
  DiaryUpdate();
}

void AlmCalendar::DiaryUpdate() { rebuild(DiaryWalk::Seek); }

void AlmCalendar::DiaryUpdate_2() { rebuild(DiaryWalk::Scan); }

void AlmCalendar::rebuild(DiaryWalk walk) {
  DiaryUpdating = true;
  delayScreenUpdates(true);
  edit();
  const Rebuilt rebuilt = rebuildWeekTables(tables(), displayedWeek(), walk);
  if (!rebuilt.status) msgInfo("Error", rebuilt.status.error().message);
  // A week table that did not open left every list as it was.
  if (rebuilt.rewritten) {
    for (const WeekDay& day : weekDays()) home(obj(day.frame));
  }
  delayScreenUpdates(false);
  endEdit();
  DiaryUpdating = false;
}

void AlmCalendar::EOWUpdate() {
  if (Status s = regenerateWeekList(tables(), today()); !s) msgInfo("Error", s.error().message);
}

}  // namespace almanor::alm
