// The appointment form's own steps: the date of a new appointment, and what
// it tells the main window when the user arrives at a record, leaves the
// form, goes to the reports form or deletes an appointment.

#include "forms/diary/diary_form.h"

#include "planner/kit/form_methods.h"

namespace almanor::diary {

using kit::SaveQuestion;

namespace {
constexpr std::string_view kDate = "FieldGroup.Date";
}  // namespace

std::vector<std::string> DiaryForm::objectsUsed() const {
  std::vector<std::string> used = TaskForm::objectsUsed();
  used.emplace_back(kDate);
  return used;
}

Value DiaryForm::dateShown() const {
  return obj(kDate).value();
}

// A new record from the insert command is dated today unless it already
// holds a date.
void DiaryForm::fillDate() {
  if (!isPresent(dateShown().asDate())) (void)obj(kDate).setValue(Value::date(today()));
}

void DiaryForm::AddRecord(std::optional<Date> theDate) {
  addRecord([this, theDate] { (void)obj(kDate).setValue(Value::date(theDate)); });
}

void DiaryForm::syncMain(double taskNo) {
  links().OtherForm.call(kit::methods::kDiarySyncToRec, {Value::number(taskNo), dateShown()});
}

void DiaryForm::noteRecord() {
  notedDate_ = dateShown();
}

void DiaryForm::showInMain(const Value& date, double taskNo) {
  links().OtherForm.call(kit::methods::kDiaryUpdate);
  links().OtherForm.call(kit::methods::kMoveToDay, {date, Value::number(taskNo)});
}

void DiaryForm::tellMainOnLeave(SaveQuestion::Outcome outcome) {
  tellMainBeforeReports(outcome);
}

void DiaryForm::tellMainBeforeReports(SaveQuestion::Outcome outcome) {
  if (outcome == SaveQuestion::Outcome::Discarded) {
    showInMain(notedDate_, 0);
  } else {
    showInMain(dateShown(), taskNo());
  }
}

void DiaryForm::tellMainDeleted() {
  showInMain(notedDate_, 0);
}

// A deletion made here: the day lists drop the row at once, so none of them
// keeps a TaskNo that no appointment holds (a click there would open
// another record). The focus stays here.
void DiaryForm::tellMainDeletedHere() {
  if (links().linked()) links().OtherForm.call(kit::methods::kDiaryUpdate);
}

}  // namespace almanor::diary
