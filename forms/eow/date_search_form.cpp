// The picker's behaviour: going to a date, choosing a day, pasting it into
// the opener, and leaving the dialog.

#include "forms/eow/date_search_form.h"

#include <array>

#include "host/core/date_text.h"
#include "planner/kit/form_methods.h"

namespace almanor::eow {
namespace {

using form::Action;
using form::ErrorCode;
using form::Event;
using form::FormObject;

// By weekday number (1 Sunday .. 7 Saturday): the cell of the row that shows
// that weekday.
constexpr std::array<std::string_view, 7> kCellOfWeekday = {
    "Eow_date", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

constexpr std::string_view kFrame = "EOW";
constexpr std::string_view kPasteText = "PasteText";
constexpr std::string_view kCloseText = "Close_Text";
constexpr std::string_view kTodayText = "TodayText";

std::string cellPath(std::string_view cell) {
  return "EOW.EOWRecord." + std::string(cell);
}

// SelectDate ignores a date that is not later than today minus this.
constexpr int kOldestDays = 378;  // 54 weeks

std::size_t weekdayIndex(Date day) {
  return static_cast<std::size_t>(day.dowOrd() - 1);
}

}  // namespace

std::vector<std::string> DateSearchForm::objectsUsed() const {
  std::vector<std::string> used{std::string(kFrame), std::string(kPasteText),
                                std::string(kCloseText), std::string(kTodayText)};
  for (std::string_view cell : kCellOfWeekday) used.push_back(cellPath(cell));
  return used;
}

Date DateSearchForm::WeekEnding(Date theDate) const {
  return weekEnding(theDate);
}

FormObject& DateSearchForm::cellOf(Date day) const {
  return obj(cellPath(kCellOfWeekday[weekdayIndex(day)]));
}

// The opener that Paste pastes into and Return goes back to. A title that no
// open window bears leaves the picker stand-alone.
void DateSearchForm::SetOtherForm(std::string_view formWindowTitle) {
  OtherForm = attach(formWindowTitle);
}

void DateSearchForm::goTo(Date day) {
  const Date sunday = WeekEnding(day);
  if (cellOf(sunday).value().asDate() != sunday) {
    // A week that EOW.DB lacks is not found: the frame stays on its row.
    (void)locate(obj(kFrame), "EOW_Date", Value::date(sunday));
  }
  moveTo(cellOf(day));
}

// The highlight moves to today; the paste date stays.
void DateSearchForm::MoveToToday() {
  goTo(today());
}

void DateSearchForm::SelectDate(std::optional<Date> theDate) {
  if (!theDate || *theDate <= today() - kOldestDays) return;
  choose(*theDate);
  goTo(*theDate);
}

void DateSearchForm::choose(std::optional<Date> day) {
  if (!day) return;  // the blank row of an empty week list
  SelectedDate = *day;
  showPasteDate();
}

void DateSearchForm::showPasteDate() {
  obj(kPasteText).setText("Paste " + strVal(SelectedDate));
}

void DateSearchForm::open(Event& event) {
  if (!event.isFormEvent()) return;
  SelectedDate = today();
  if (!event.doDefault()) return;
  MoveToToday();
}

void DateSearchForm::setFocus(Event& event) {
  if (!event.isFormEvent()) return;
  obj(kCloseText).setText(linked() ? "Return" : "Close");
  if (linked()) showPasteDate();
  obj("PasteButton").setVisible(linked());
}

// The week list is read only: no record is added or removed, silently.
void DateSearchForm::action(Event& event) {
  if (event.isPreFilter()) return;
  if (event.isAction(Action::DataInsertRecord) || event.isAction(Action::DataDeleteRecord)) {
    event.setErrorCode(ErrorCode::CanNotDepart);
  }
}

void DateSearchForm::day_mouseClick(FormObject& cell, Event& event) {
  // A second click on the highlighted day chooses it again: the focus leaves
  // it first, so that the click arrives as a new one.
  if (focus() == &cell) moveTo(obj(kFrame));
  event.doDefault();
  choose((event.row() > 0 ? cell.valueAt(event.row()) : cell.value()).asDate());
}

// Enter chooses the highlighted day; every other key moves as usual.
void DateSearchForm::day_keyPhysical(FormObject& cell, Event& event) {
  if (event.charAnsiCode() != 13) return;
  choose(cell.value().asDate());
  event.disableDefault();
}

void DateSearchForm::TodayButton_open(Event&) {
  obj(kTodayText).setText("Today " + strVal(today()));
}

void DateSearchForm::TodayButton_pushButton(Event&) {
  MoveToToday();
}

void DateSearchForm::PasteButton_pushButton(Event&) {
  if (!linked()) {
    close();
    return;
  }
  OtherForm.call(kit::methods::kPasteDate, {Value::date(SelectedDate)});
}

// Linked, the picker stays open behind its opener with its row, cell and
// paste date for the next SelectDate.
void DateSearchForm::CloseButton_pushButton(Event&) {
  if (!linked()) {
    close();
    return;
  }
  OtherForm.moveto();
  hide();
}

}  // namespace almanor::eow
