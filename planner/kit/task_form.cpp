#include "planner/kit/task_form.h"

#include "planner/kit/button_shield.h"
#include "planner/kit/hints.h"
#include "planner/kit/single_instance.h"

namespace almanor::kit {

using namespace almanor::form;
namespace {

constexpr std::string_view kCloseCaption = "Close_Button.Label_Text";

}  // namespace

TaskForm::TaskForm(Engine& engine, std::string formName, std::string title, Size page,
                   Layout layout, RecordEditing::Options editing)
    : Form(engine, std::move(formName), std::move(title), page),
      layout_(layout),
      links_(*this),
      guard_(*this, [this] { LeaveForm(); }),
      views_(*this, layout.frame, layout.detail, kName, layout.frameName),
      dates_(*this, links_),
      editing_(*this, std::move(editing)) {}

std::vector<std::string> TaskForm::objectsUsed() const {
  std::vector<std::string> used = views_.objectsUsed();
  for (std::string_view path : {kGroup, kName, kTaskNo, kCloseCaption}) used.emplace_back(path);
  return used;
}

void TaskForm::registerShared() {
  onForm(EventType::Open, [this](Event& e) { open(e); });
  onForm(EventType::Close, [this](Event& e) { close(e); });
  onForm(EventType::SetFocus, [this](Event& e) { setFocus(e); });
  onForm(EventType::RemoveFocus, [this](Event& e) { removeFocus(e); });
  onForm(EventType::MenuAction, [this](Event& e) { guard_.menuAction(e); });

  on(kGroup, EventType::Action, [this](Event& e) { FieldGroup_action(e); });
  ButtonShield::protect(*this);
  on("Close_Button", EventType::PushButton, [this](Event& e) { Close_Button_pushButton(e); });
  on("Reports_Button", EventType::PushButton, [this](Event& e) { Reports_Button_pushButton(e); });
  views_.registerButtons();
  dates_.registerButtons();
  registerHints(*this);

  // The title is typed into at once; the memos open for their formatted text.
  on(kName, EventType::SetFocus, [this](Event&) { action(Action::EditEnterFieldView); });
  for (std::string_view memo : {"FieldGroup.Desc", "FieldGroup.Notes"}) {
    on(memo, EventType::SetFocus, [this](Event&) { action(Action::EditEnterMemoView); });
  }
  registerMethods();
}

void TaskForm::registerMethods() {
  const auto none = std::nullopt;
  links_.registerSetOtherForm();
  method(
      {"SyncToRec", {{"keyValue", none}}, FieldType::Logical, [this](const std::vector<Value>& a) {
         return Value::logical(SyncToRec(a[0]));
       }});
  method({"DelRecord", {{"keyValue", none}}, none, [this](const std::vector<Value>& a) {
            DelRecord(a[0]);
            return Value();
          }});
  method({"PasteDate", {{"theDate", FieldType::Date}}, none, [this](const std::vector<Value>& a) {
            PasteDate(a[0].asDate());
            return Value();
          }});
  method({"IsAlreadyOpen", {}, FieldType::Logical, [this](const std::vector<Value>&) {
            return Value::logical(IsAlreadyOpen());
          }});
  method({"NextTaskNo", {}, FieldType::Number, [this](const std::vector<Value>&) {
            return Value::number(NextTaskNo());
          }});
  method({"ShowForm", {}, none, [this](const std::vector<Value>&) {
            ShowForm();
            return Value();
          }});
  method({"ShowTable", {}, none, [this](const std::vector<Value>&) {
            ShowTable();
            return Value();
          }});
}

bool TaskForm::IsAlreadyOpen() const {
  return isAlreadyOpen(*this);
}

bool TaskForm::SyncToRec(const Value& keyValue) {
  return editing_.SyncToRec(keyValue);
}

void TaskForm::DelRecord(const Value& keyValue) {
  if (editing_.deleteByKey(keyValue, [this] { noteRecord(); }) && links_.linked()) {
    tellMainDeleted();
  }
  if (links_.linked()) links_.OtherForm.moveto();
}

void TaskForm::addRecord(const std::function<void()>& fill) {
  if (!editing_.addRecord()) return;
  if (fill) fill();
  moveTo(kName);
  ShowForm();
}

// Start-up: a second copy closes at once; otherwise the detail view, the
// form's own date picker and the shared reports form. A companion that
// cannot be had is reported, the next one is still tried, then the form
// closes.
void TaskForm::open(Event& event) {
  if (!event.isFormEvent()) return;
  if (IsAlreadyOpen()) {
    event.disableDefault();
    Form::close();
    return;
  }
  // The form's tables first: a form whose tables do not open leaves no
  // companion behind.
  if (!event.doDefault()) return;
  ShowForm();
  const bool picker = links_.openPicker(layout_.pickerPlace);
  const bool reports = links_.openReports();
  if (!picker || !reports) Form::close();
}

void TaskForm::close(Event& event) {
  if (event.isFormEvent()) links_.closeOwn();
}

void TaskForm::setFocus(Event& event) {
  if (!event.isFormEvent()) return;
  maximize();
  obj(kCloseCaption).setText(std::string(links_.closeCaption()));
  dates_.gotFocus();
}

void TaskForm::removeFocus(Event& event) {
  if (event.isFormEvent()) dates_.lostFocus();
}

void TaskForm::FieldGroup_action(Event& event) {
  if (!event.isAction(Action::DataArriveRecord)) {
    editing_.action(event);
    return;
  }
  // Only the user's own moves are passed on: a move the main window asked
  // for arrives while this form is not in front.
  if (hasFocus(obj(kGroup)) && links_.linked() && taskNo() > 0) syncMain(taskNo());
}

void TaskForm::Close_Button_pushButton(Event&) {
  menuAction(MenuControlClose);
}

// The only way out of the window besides the buttons that call other forms.
void TaskForm::LeaveForm() {
  noteRecord();
  const auto outcome = editing_.saveQuestion().settle(SaveQuestion::EditMode::Restart);
  if (outcome == SaveQuestion::Outcome::Kept) return;
  if (!links_.linked()) {
    Form::close();
    return;
  }
  links_.OtherForm.moveto();
  tellMainOnLeave(outcome);
}

void TaskForm::Reports_Button_pushButton(Event&) {
  noteRecord();
  const auto outcome = editing_.saveQuestion().settle(SaveQuestion::EditMode::Restart);
  if (outcome != SaveQuestion::Outcome::Kept && links_.linked()) tellMainBeforeReports(outcome);
  links_.showReports(layout_.reportKind);
}

}  // namespace almanor::kit
