// The to-do form's own steps: the finished mark, and what it tells the main
// window. The main window's to-do list shows CHORE.DB itself, so nothing is
// rebuilt there.

#include "forms/chore/chore_form.h"

#include "planner/kit/form_methods.h"

namespace almanor::chore {

using kit::SaveQuestion;

namespace {
// Three low lines and a space: the four characters of Rank.
constexpr std::string_view kFinishedMark = "___ ";
constexpr std::string_view kFinished = "FieldGroup.Finished";
constexpr std::string_view kRank = "FieldGroup.Rank";
}  // namespace

std::vector<std::string> ChoreForm::objectsUsed() const {
  std::vector<std::string> used = TaskForm::objectsUsed();
  used.insert(used.end(), {std::string(kFinished), std::string(kRank)});
  return used;
}

// Before every posting the user asked for: an item with a finish date is
// finished.
void ChoreForm::markFinished() {
  if (isPresent(obj(kFinished).value().asDate())) {
    (void)obj(kRank).setValue(Value::alpha(std::string(kFinishedMark)));
  }
}

void ChoreForm::AddRecord() {
  addRecord({});
}

void ChoreForm::syncMain(double taskNo) {
  links().OtherForm.call(kit::methods::kChoreSyncToRec, {Value::number(taskNo)});
}

void ChoreForm::tellMainOnLeave(SaveQuestion::Outcome outcome) {
  const double key = outcome == SaveQuestion::Outcome::Discarded ? 0 : taskNo();
  links().OtherForm.call(kit::methods::kMoveToChore, {Value::number(key)});
}

void ChoreForm::tellMainBeforeReports(SaveQuestion::Outcome outcome) {
  if (outcome != SaveQuestion::Outcome::Discarded) {
    links().OtherForm.call(kit::methods::kMoveToChore, {Value::number(taskNo())});
  }
}

}  // namespace almanor::chore
