// The week arithmetic of the window, the week switch and the rebuilds of
// the week tables and of the week-ending list.

#include "forms/alm/alm_calendar.h"

namespace almanor::alm {

Date AlmCalendar::WeekEnding(Date theDate) const { return weekEnding(theDate); }

Week AlmCalendar::displayedWeek() const { return shownWeek_ ? *shownWeek_ : storedWeek(); }

Week AlmCalendar::storedWeek() const {
  const std::optional<Date> stored = obj("WeekEndingDate").value().asDate();
  return Week{stored ? *stored : weekEnding(today())};
}

void AlmCalendar::storeWeek(Date sunday) {
  edit();
  (void)obj("WeekEndingDate").setValue(Value::date(sunday));
  postWeek();
}

// The one VAR.DB record is shared with the reports form and the task
// counter: it is posted and released at once, wherever the focus is.
void AlmCalendar::postWeek() {
  const form::FormObject& field = obj("WeekEndingDate");
  postRecord(field);
  unlockRecord(field);
}

bool AlmCalendar::weekSwitch(Date day) {
  const std::optional<Date> sunday = storableWeekEnding(day);
  if (!sunday) return false;
  storeWeek(*sunday);
  endEdit();
  DiaryUpdate();
  // In front with the focus in the week field (the reports form hands its
  // week back once it has brought this window up): edit mode, as always
  // while the field has the focus.
  if (hasFocus(obj("WeekEndingDate"))) edit();
  return true;
}

void AlmCalendar::DiaryUpdate() { rebuild(DiaryWalk::Seek); }

void AlmCalendar::DiaryUpdate_2() { rebuild(DiaryWalk::Scan); }

void AlmCalendar::rebuild(DiaryWalk walk) {
  DiaryUpdating = true;
  delayScreenUpdates(true);
  edit();
  const Week week = storedWeek();
  const Rebuilt rebuilt = rebuildWeekTables(tables(), week, walk);
  if (!rebuilt.status) msgInfo("Error", rebuilt.status.error().message);
  // A week table that did not open left every list as it was.
  if (rebuilt.rewritten) {
    shownWeek_ = week;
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
