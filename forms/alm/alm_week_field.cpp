// The week field with its list of Sundays, the date paste, and the buttons
// of the top row.

#include "forms/alm/alm_calendar.h"
#include "host/core/date_text.h"
#include "planner/kit/form_methods.h"

namespace almanor::alm {
namespace {

using form::Action;
using form::ErrorCode;
using form::Event;

constexpr std::string_view kWeekField = "WeekEndingDate";
constexpr std::string_view kNotADate = "Value is not a valid date";

}  // namespace

std::optional<Date> AlmCalendar::storableWeekEnding(std::optional<Date> day) {
  if (const auto sunday = day ? almanor::storableWeekEnding(*day) : std::nullopt) return sunday;
  message(kNotADate);
  return std::nullopt;
}

void AlmCalendar::WeekEndingDate_setFocus(Event&) {
  edit();
}

void AlmCalendar::WeekEndingDate_removeFocus(Event&) {
  endEdit();
}

// The user typed a date and left the field, or chose a Sunday of the list.
void AlmCalendar::WeekEndingDate_changeValue(Event& event) {
  const std::optional<Date> chosen = event.newValue().asDate();
  // A cleared field names no week: the one shown stays, in VAR.DB as well.
  if (!chosen) {
    event.disableDefault();
    message(kNotADate);
    return;
  }
  // A week that cannot be stored is refused: the text stays as typed, with
  // the focus, for the user to correct.
  const std::optional<Date> sunday = storableWeekEnding(chosen);
  if (!sunday) {
    event.setErrorCode(ErrorCode::CanNotDepart);
    return;
  }
  if (!event.doDefault()) return;
  storeWeek(*sunday);
  showStoredWeek();
  // The rebuild ended edit mode; the focus is still in the field.
  postAction(Action::DataBeginEdit);
}

void AlmCalendar::WeekEndingDate_keyPhysical(Event& event) {
  if (event.charAnsiCode() != 13) return;
  event.disableDefault();
  form::FormObject& field = obj(kWeekField);
  // Text that does not read as a date is refused as on leaving the field.
  if (const auto& typed = field.pendingText(); typed && !dateVal(*typed, today())) {
    message(kNotADate);
    return;
  }
  const std::optional<Date> sunday = storableWeekEnding(field.value().asDate());
  if (!sunday) return;
  storeWeek(*sunday);
  showStoredWeek();
  // The focus stays in the field, and with it the edit mode the rebuild
  // ended, so that the user can type on.
  moveTo(field);
  edit();
}

void AlmCalendar::WeekEndingDate_newValue(Event&) {
  postWeek();
}

void AlmCalendar::WeekEndingDate_error(Event& event) {
  message(kNotADate);
  event.disableDefault();
}

// VAR.DB keeps its one record.
void AlmCalendar::WeekEndingDate_action(Event& event) {
  if (event.isAction(Action::DataInsertRecord) || event.isAction(Action::DataDeleteRecord)) {
    event.setErrorCode(ErrorCode::CanNotDepart);
  }
}

void AlmCalendar::WeekEnding_List_open(Event&) {
  obj("WeekEnding_List").setDataSource("EOW.DB", "Eow_date");
}

void AlmCalendar::Today_Text_open(Event&) {
  obj("Today_Text").setText("Today " + strVal(today()));
}

void AlmCalendar::WeekPick_Button_pushButton(Event&) {
  moveTo(kWeekField);
  CurrentDate = std::string(kWeekField);
  const Value week = obj(kWeekField).value();
  if (!SearchForm.isAssigned()) {
    SearchForm = openForm("EOW.FDL", {.dialog = true});
    if (!reportFailedOpen(SearchForm, "EOW.FDL")) return;
    SearchForm.call(kit::methods::kSetOtherForm, {Value::alpha(title())});
  } else {
    SearchForm.moveto();
  }
  SearchForm.call(kit::methods::kSelectDate, {week});
}

void AlmCalendar::PasteDate(std::optional<Date> theDate) {
  if (CurrentDate != kWeekField || !theDate) return;
  weekSwitch(*theDate);
}

void AlmCalendar::DiarySyncToEOW(std::optional<Date> theDate) {
  if (isPresent(theDate) && !displayedWeek().contains(*theDate)) weekSwitch(*theDate);
}

void AlmCalendar::Today_Button_pushButton(Event&) {
  const Date day = today();
  if (!displayedWeek().contains(day) && !weekSwitch(day)) return;
  moveTo(std::string(tables::weekDayOf(day).recordPath) + ".Name");
}

void AlmCalendar::CardFile_Button_pushButton(Event&) {
  endEdit();
  CardForm.moveto();
}

void AlmCalendar::Reports_Button_pushButton(Event&) {
  endEdit();
  RepForm.moveto();
}

void AlmCalendar::Exit_Button_pushButton(Event&) {
  close();
}

}  // namespace almanor::alm
