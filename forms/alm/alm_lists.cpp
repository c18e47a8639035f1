// The seven day lists and the to-do list: views whose Enter, second click,
// insert and delete are carried out by the appointment or to-do form, and
// the record following between each list and its form.

#include <algorithm>

#include "forms/alm/alm_calendar.h"
#include "planner/kit/form_methods.h"

namespace almanor::alm {
namespace {

using form::Action;
using form::ErrorCode;
using form::Event;

double keyOf(const Value& value) {
  return value.number().value_or(0);
}

// The fields of a list's row that the lists read.
constexpr std::string_view kRowTaskNo = ".TaskNo";
constexpr std::string_view kRowName = ".Name";

std::string rowField(std::string_view record, std::string_view field) {
  return std::string(record) + std::string(field);
}

}  // namespace

std::vector<std::string> AlmCalendar::objectsUsed() const {
  std::vector<ListSide> sides{choreList()};
  for (const tables::WeekDay& day : tables::weekDays()) sides.push_back(dayList(day));
  std::vector<std::string> used;
  for (const ListSide& side : sides)
    for (std::string_view field : {kRowTaskNo, kRowName})
      used.push_back(rowField(side.record, field));
  return used;
}

AlmCalendar::ListSide AlmCalendar::dayList(const tables::WeekDay& day) const {
  return {day.frame, day.recordPath, &day};
}

AlmCalendar::ListSide AlmCalendar::choreList() const {
  return {"CHORE", "CHORE.ChoreRecord", nullptr};
}

AlmCalendar::Companion AlmCalendar::companionOf(const ListSide& side) {
  if (side.day) return {DiaryForm, "diary.FDL", "Name"};
  return {ChoreForm, "chore.FDL", "name"};
}

Value AlmCalendar::rowTaskNo(const ListSide& side) const {
  return obj(rowField(side.record, kRowTaskNo)).value();
}

bool AlmCalendar::rowHoldsRecord(const ListSide& side) const {
  return keyOf(rowTaskNo(side)) > 0;
}

// The focus is in the list of the window in front: a locate made on behalf
// of the other form, in front of this window, is never passed back to it.
bool AlmCalendar::listHasFocus(const ListSide& side) const {
  return hasFocus(obj(side.frame));
}

// Brings the list's companion to the front; when it has closed, opens it
// again maximised and links it back. False (after the stop box) when it
// cannot be opened.
bool AlmCalendar::reach(const ListSide& side) {
  Companion companion = companionOf(side);
  if (companion.handle.isAssigned()) return companion.handle.moveto();
  companion.handle = openForm(companion.file, {.maximized = true});
  if (!reportFailedOpen(companion.handle, companion.file)) return false;
  companion.handle.call(kit::methods::kSetOtherForm, {Value::alpha(title())});
  companion.handle.moveto();
  return true;
}

// A list can hold the focus on a row it never arrived at while focused (at
// start-up, after MoveToDay without a key, after a rebuild), so the
// companion that comes up for a row's record is told which one it is.
void AlmCalendar::showRowRecord(const ListSide& side) {
  companionOf(side).handle.call(kit::methods::kSyncToRec, {rowTaskNo(side)});
}

void AlmCalendar::addRecord(const ListSide& side) {
  Companion companion = companionOf(side);
  if (side.day) {
    companion.handle.call(kit::methods::kAddRecord, {Value::date(displayedWeek().day(*side.day))});
  } else {
    companion.handle.call(kit::methods::kAddRecord);
  }
}

void AlmCalendar::list_action(const ListSide& side, Event& event) {
  Companion companion = companionOf(side);
  switch (event.action()) {
    case Action::FieldEnter:
      if (!reach(side)) return;
      if (rowHoldsRecord(side)) {
        showRowRecord(side);
      } else if (side.day) {
        addRecord(side);
      }
      return;  // the default follows
    case Action::DataArriveRecord:
      followRow(side);
      return;
    case Action::DataDeleteRecord:
      event.setErrorCode(ErrorCode::CanNotDepart);  // the week table keeps its row
      if (!rowHoldsRecord(side) || !reach(side)) return;
      companion.handle.call(kit::methods::kDelRecord, {rowTaskNo(side)});
      return;
    case Action::DataInsertRecord:
      if (DiaryUpdating) return;
      event.setErrorCode(ErrorCode::CanNotDepart);
      if (reach(side)) addRecord(side);
      return;
    case Action::DataBeginEdit:
    case Action::DataToggleEdit:
      // The window stays out of edit mode in every list: that includes the
      // begin-edit that the week field queues after a change made by
      // leaving the field for a list.
      event.setErrorCode(ErrorCode::CanNotDepart);
      return;
    default:
      return;
  }
}

// A click in the list that its Name column (or a to-do item's Rank) did not
// take, on the TaskNo column or beside the rows, goes to the Name column of
// the clicked row.
void AlmCalendar::list_mouseClick(const ListSide& side, Event& event) {
  event.disableDefault();
  selectRow(side, obj(rowField(side.record, kRowName)), event.row());
}

// A first click: the focus moves to the field on the row, and the
// companion is told the row's record once: by the arrival when the click
// lands on another row, else here (a click on the current row or below the
// last one, or one whose leaving the week field rebuilt the lists before
// the focus came in).
void AlmCalendar::selectRow(const ListSide& side, form::FormObject& field, std::int64_t row) {
  selectingRow_ = true;
  rowFollowed_ = false;
  (void)moveTo(field, row);
  selectingRow_ = false;
  if (!rowFollowed_) followRow(side);
}

// The focus comes into the list (a key, Tab, a click): the companion
// follows the row it stands on.
void AlmCalendar::list_setFocus(const ListSide& side) {
  if (!selectingRow_) followRow(side);
}

void AlmCalendar::followRow(const ListSide& side) {
  if (listHasFocus(side) && companionOf(side).handle.isAssigned() && rowHoldsRecord(side)) {
    showRowRecord(side);
    rowFollowed_ = true;
  }
}

void AlmCalendar::Name_mouseClick(const ListSide& side, Event& event) {
  form::FormObject* field = event.target();
  // An empty list shows its one blank row as row 1, with no record behind it.
  const std::int64_t currentRow = std::max<std::int64_t>(recNo(obj(side.frame)), 1);
  const bool onCurrentRow = event.row() == 0 || event.row() == currentRow;
  if (focus() != field || !onCurrentRow) {
    event.disableDefault();  // the first click only selects the row
    selectRow(side, *field, event.row());
    return;
  }
  event.disableDefault();
  const Companion companion = companionOf(side);
  if (!reach(side)) return;
  companion.handle.moveToObject(companion.nameField);
  if (rowHoldsRecord(side)) {
    showRowRecord(side);
  } else {
    addRecord(side);
  }
}

bool AlmCalendar::locateRow(const ListSide& side, const Value& keyValue) {
  return locate(obj(side.frame), "TaskNo", Value::number(keyOf(keyValue)));
}

// Selects the row of `keyValue` without moving the focus.
bool AlmCalendar::syncList(const ListSide& side, const Value& keyValue) {
  if (keyOf(rowTaskNo(side)) == keyOf(keyValue)) return true;
  return locateRow(side, keyValue);
}

void AlmCalendar::MoveToDay(std::optional<Date> theDate, const Value& keyValue) {
  if (!isPresent(theDate)) return;
  if (!displayedWeek().contains(*theDate) && !weekSwitch(*theDate)) return;
  const ListSide side = dayList(tables::weekDayOf(*theDate));
  moveTo(std::string(side.record) + ".Name");
  if (keyOf(keyValue) > 0) locateRow(side, keyValue);
}

void AlmCalendar::MoveToChore(const Value& keyValue) {
  const ListSide side = choreList();
  moveTo(std::string(side.record) + ".Name");
  if (keyOf(keyValue) > 0) locateRow(side, keyValue);
}

bool AlmCalendar::DiarySyncToRec(const Value& keyValue, std::optional<Date> theDate) {
  if (!isPresent(theDate)) return false;
  if (!displayedWeek().contains(*theDate) && !weekSwitch(*theDate)) return false;
  return syncList(dayList(tables::weekDayOf(*theDate)), keyValue);
}

bool AlmCalendar::ChoreSyncToRec(const Value& keyValue) {
  return syncList(choreList(), keyValue);
}

}  // namespace almanor::alm
