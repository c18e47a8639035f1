// The week arithmetic of the window, the week switch and the rebuilds of
// the week tables and of the week-ending list.

#include "forms/alm/alm_calendar.h"

namespace almanor::alm {

Date AlmCalendar::WeekEnding(Date theDate) const {
  return weekEnding(theDate);
}

tables::Week AlmCalendar::displayedWeek() const {
  return shownWeek_ ? *shownWeek_ : storedWeek();
}

tables::Week AlmCalendar::storedWeek() const {
  const std::optional<Date> stored = obj("WeekEndingDate").value().asDate();
  return tables::Week{stored ? *stored : weekEnding(today())};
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
  showStoredWeek();
  // In front with the focus in the week field (the reports form hands its
  // week back once it has brought this window up): edit mode, as always
  // while the field has the focus.
  if (hasFocus(obj("WeekEndingDate"))) edit();
  return true;
}

// A companion's update after nothing was posted to DIARY.DB (its Return on
// an unchanged record) finds the week tables current and rewrites nothing.
void AlmCalendar::DiaryUpdate() {
  rebuild(tables::DiaryWalk::Seek, Rewrite::WhenStale);
}

void AlmCalendar::DiaryUpdate_2() {
  rebuild(tables::DiaryWalk::Scan, Rewrite::Always);
}

void AlmCalendar::showStoredWeek() {
  rebuild(tables::DiaryWalk::Seek, Rewrite::WhenStale);
}

// Edit mode, the week tables, each day list on its first row, out of edit
// mode: all of it also when the tables hold the week already.
void AlmCalendar::rebuild(tables::DiaryWalk walk, Rewrite rewrite) {
  DiaryUpdating = true;
  delayScreenUpdates(true);
  edit();
  const tables::Week week = storedWeek();
  const bool current =
      rewrite == Rewrite::WhenStale && currentWeek_ && currentWeek_->sunday == week.sunday;
  const tables::Rebuilt rebuilt = current ? followDiary(week, walk) : rewriteWeekTables(week, walk);
  if (!rebuilt.status) msgInfo("Error", rebuilt.status.error().message);
  // A week table that did not open left every list as it was.
  if (rebuilt.rewritten) {
    shownWeek_ = week;
    for (const tables::WeekDay& day : tables::weekDays()) home(obj(day.frame));
  }
  delayScreenUpdates(false);
  endEdit();
  DiaryUpdating = false;
}

tables::Rebuilt AlmCalendar::rewriteWeekTables(tables::Week week, tables::DiaryWalk walk) {
  currentWeek_.reset();
  diaryWatch_.reset();
  diaryChanges_.clear();
  tables::Rebuilt rebuilt = tables::rebuildWeekTables(tables(), week, walk);
  if (rebuilt.rewritten && rebuilt.status) {
    currentWeek_ = week;
    diaryWatch_ = tables().subscribeRecords(
        "DIARY.DB", [this](const table::RecordChange* change) { diaryChanges_.add(change); });
  }
  return rebuilt;
}

// The week tables held the week before DIARY.DB changed: the rows of the
// records that changed are taken out and put in again as they are now, at
// the cost of the change; what cannot be followed so is rebuilt.
tables::Rebuilt AlmCalendar::followDiary(tables::Week week, tables::DiaryWalk walk) {
  if (diaryChanges_.empty()) return {true, Status()};
  if (!tables::followDiaryChanges(tables(), week, diaryChanges_))
    return rewriteWeekTables(week, walk);
  diaryChanges_.clear();
  return {true, Status()};
}

void AlmCalendar::EOWUpdate() {
  if (Status s = tables::regenerateWeekList(tables(), today()); !s)
    msgInfo("Error", s.error().message);
}

}  // namespace almanor::alm
