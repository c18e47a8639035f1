#include "planner/kit/record_editing.h"

#include "host/form/form.h"
#include "planner/tables/task_counter.h"

namespace almanor::kit {

using namespace almanor::form;
namespace {

double numberOf(const Value& value) {
  return value.number().value_or(0);
}

}  // namespace

RecordEditing::RecordEditing(Form& form, Options options)
    : form_(form), options_(std::move(options)), save_(form, options_.group, options_.beforePost) {}

FormObject& RecordEditing::group() const {
  return form_.obj(options_.group);
}

// A field of the group itself, not the column of the same name in its frame.
FormObject& RecordEditing::field(std::string_view name) const {
  return form_.obj(std::string(options_.group) + "." + std::string(name));
}

void RecordEditing::action(Event& event) {
  switch (event.action()) {
    case Action::DataUnlockRecord:
      save_.unlockRequest(event);
      return;
    case Action::DataInsertRecord:
      insertRequest(event);
      return;
    case Action::DataDeleteRecord:
      deleteRequest(event);
      return;
    default:
      return;
  }
}

double RecordEditing::NextTaskNo() const {
  return tables::TaskCounter::next(form_.tables());
}

double RecordEditing::taskNo() const {
  return numberOf(field("TaskNo").value());
}

// In view mode the request is refused and, after "Yes", the record is
// inserted through the form in edit mode; in edit mode the request goes on.
// Either way one insert, one fill-in.
void RecordEditing::insertRequest(Event& event) {
  if (!form_.isEdit()) {
    event.setErrorCode(ErrorCode::CanNotDepart);
    if (!confirmed(kInsertCaption, kInsertText)) return;
    focusTypedKey();
    if (!form_.insertAfterRecord(group())) return;
  } else {
    focusTypedKey();
    if (!event.doDefault()) return;  // the record being left was kept
  }
  fillNew();
}

// A new record whose key the user types is typed into from that key.
void RecordEditing::focusTypedKey() {
  if (!options_.typedKey.empty()) (void)form_.moveTo(field(options_.typedKey));
}

// A question answered "Yes" puts the form into edit mode; from view mode the
// status line is cleared first.
bool RecordEditing::confirmed(std::string_view caption, std::string_view text) {
  if (form_.msgYesNoCancel(caption, text) != Answer::Yes) return false;
  if (!form_.isEdit()) {
    form_.message("");
    form_.edit();
  }
  return true;
}

// A new record without a number could never be found again by its
// TaskNo: it is dropped, and the status line says why.
bool RecordEditing::drawNumber() {
  FormObject& number = field("TaskNo");
  if (numberOf(number.value()) <= 0) (void)number.setValue(Value::number(NextTaskNo()));
  if (numberOf(number.value()) > 0) return true;
  form_.cancelEdit(group());
  form_.message(kNoTaskNo);
  return false;
}

// A record with a typed key stays blank; a numbered one gets its TaskNo and
// Name, then the form's own values.
void RecordEditing::fillNew() {
  if (!options_.typedKey.empty()) return;
  if (!drawNumber()) return;
  FormObject& name = field("Name");
  const auto text = name.value().text();
  if (!text || *text <= std::string_view(" "))
    (void)name.setValue(Value::alpha(std::string(kNewName)));
  if (options_.fillIn) options_.fillIn();
}

// The record is deleted through the form, at once after "Yes"; the request
// itself is refused.
void RecordEditing::deleteRequest(Event& event) {
  event.setErrorCode(ErrorCode::CanNotDepart);
  if (!confirmed(kDeleteCaption, kDeleteText)) return;
  if (form_.deleteRecord(group()) && options_.afterDelete) options_.afterDelete();
}

bool RecordEditing::SyncToRec(const Value& keyValue) {
  const double current = taskNo();
  if (current == numberOf(keyValue) || current <= 0) return true;
  return form_.locate(group(), "TaskNo", Value::number(numberOf(keyValue)));
}

bool RecordEditing::addRecord() {
  form_.edit();
  form_.moveToRecord(group(), form_.nRecords(group()));
  // A changed record the user chose to keep is not asked about twice.
  if (save_.locked() || !form_.insertAfterRecord(group()) || !drawNumber()) return false;
  (void)field("Name").setValue(Value::alpha(std::string(kNewName)));
  return true;
}

bool RecordEditing::deleteByKey(const Value& keyValue, const std::function<void()>& beforeDelete) {
  SyncToRec(keyValue);
  if (taskNo() != numberOf(keyValue) || taskNo() <= 0) return false;
  if (form_.msgYesNoCancel(kDeleteCaption, kDeleteText) != Answer::Yes) return false;
  form_.edit();
  if (beforeDelete) beforeDelete();
  const bool deleted = form_.deleteRecord(group());
  form_.endEdit();
  return deleted;
}

}  // namespace almanor::kit
