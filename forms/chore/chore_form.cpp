// The to-do form's own steps: the finished mark, and what it tells the main
// window. The main window's to-do list shows CHORE.DB itself, so nothing is
// rebuilt there.

#include "forms/chore/chore_form.h"

namespace almanor::chore {

using kit::SaveQuestion;

namespace {
// Three low lines and a space: the four characters of Rank.
constexpr std::string_view kFinishedMark = "___ ";
}  // namespace

// Before every posting the user asked for: an item with a finish date is
// finished.
void ChoreForm::markFinished() {
  if (isPresent(obj("FieldGroup.Finished").value().asDate())) {
    (void)obj("FieldGroup.Rank").setValue(Value::alpha(std::string(kFinishedMark)));
  }
}

void ChoreForm::AddRecord() { addRecord({}); }

void ChoreForm::syncMain(double taskNo) {
  links().OtherForm.call("ChoreSyncToRec", {Value::number(taskNo)});
}

void ChoreForm::tellMainOnLeave(SaveQuestion::Outcome outcome) {
  const double key = outcome == SaveQuestion::Outcome::Discarded ? 0 : taskNo();
  links().OtherForm.call("MoveToChore", {Value::number(key)});
}

void ChoreForm::tellMainBeforeReports(SaveQuestion::Outcome outcome) {
  if (outcome != SaveQuestion::Outcome::Discarded) {
    links().OtherForm.call("MoveToChore", {Value::number(taskNo())});
  }
}

}  // namespace almanor::chore
