#include "planner/kit/save_question.h"

#include "host/form/field_input.h"
#include "host/form/form.h"

namespace almanor::kit {

using namespace almanor::form;

SaveQuestion::SaveQuestion(Form& form, std::string_view bound, std::function<void()> beforePost)
    : form_(form), bound_(bound), beforePost_(std::move(beforePost)) {}

const FormObject& SaveQuestion::bound() const {
  return form_.obj(bound_);
}

bool SaveQuestion::locked() const {
  return form_.locked(bound());
}

bool SaveQuestion::post() {
  if (beforePost_) beforePost_();
  return form_.postRecord(bound());
}

void SaveQuestion::unlockRequest(Event& event) {
  const Answer answer = form_.msgYesNoCancel(kCaption, kText);
  if (answer == Answer::Yes) {
    // A posting the table refuses keeps the record (the default then
    // fails too and the move does not happen).
    post();
    event.doDefault();
  } else if (answer == Answer::No) {
    form_.cancelEdit(bound());
    event.doDefault();
  } else {
    event.setErrorCode(ErrorCode::CanNotDepart);
  }
}

SaveQuestion::Outcome SaveQuestion::settle(EditMode mode) {
  // A button takes no focus: what the user is typing counts as a change,
  // and text that is no value of its field keeps the user there.
  if (FormObject* typing = form_.focus(); typing && !FieldInput::commit(*typing)) {
    return Outcome::Kept;
  }
  if (!locked()) return Outcome::Unchanged;
  const Answer answer = form_.msgYesNoCancel(kCaption, kText);
  Outcome outcome = Outcome::Kept;
  if (answer == Answer::Yes) {
    // The user is not taken away from a change the table refused to store.
    if (!post() || !form_.unlockRecord(bound())) return Outcome::Kept;
    outcome = Outcome::Saved;
  } else if (answer == Answer::No) {
    form_.cancelEdit(bound());
    outcome = Outcome::Discarded;
  } else {
    return Outcome::Kept;
  }
  const bool editing = form_.isEdit();
  form_.endEdit();
  if (mode == EditMode::Restart && editing) form_.edit();
  return outcome;
}

}  // namespace almanor::kit
