#pragma once
// One event on its way through a form: first the form (prefilter), then the
// target and, unless a handler keeps it, the target's containers up to the
// page and the form. After the dispatch the default runs, unless a handler
// refused the request or disabled the default, or ran it with doDefault.

#include <functional>
#include <string>

#include "host/core/value.h"
#include "host/form/ids.h"

namespace almanor::form {

class FormObject;

class Event {
 public:
  Event(EventType type, FormObject* target) : type_(type), target_(target) {}

  EventType type() const { return type_; }
  // The object the event is for; nothing when it is the form's own event.
  FormObject* target() const { return target_; }
  bool isFormEvent() const { return target_ == nullptr; }
  // True while the form sees an object's event before its target does. A
  // form-level handler that should act only on "the form's own" event tests
  // !isPreFilter(): it then sees the form's events (open, close, setFocus,
  // removeFocus of the window) and the bubbling events that came up from an
  // object unhandled (an action raised in a field, a menu command).
  bool isPreFilter() const { return preFilter_; }

  // Action and menu events.
  Action action() const { return action_; }
  int id() const { return id_; }
  bool isAction(Action action) const { return type_ == EventType::Action && action_ == action; }

  // Key events: the character code (13 is Enter) and the character as text.
  int charAnsiCode() const { return charCode_; }
  const std::string& character() const { return char_; }
  // The key's name in the key map ("Enter", "F9", "Down" ...), "" for a plain character.
  const std::string& keyName() const { return keyName_; }

  // changeValue: the value about to be stored; error: what went wrong.
  const Value& newValue() const { return newValue_; }
  const std::string& errorText() const { return errorText_; }
  // canDepart, removeFocus: where the focus is going (nothing: out of the form).
  FormObject* destination() const { return destination_; }
  // mouseClick: the row of a table frame that was clicked (1-based), 0 if none.
  std::int64_t row() const { return row_; }

  void setErrorCode(ErrorCode code) { errorCode_ = code; }
  ErrorCode errorCode() const { return errorCode_; }
  bool refused() const { return errorCode_ == ErrorCode::CanNotDepart; }
  void disableDefault() { defaultDisabled_ = true; }
  bool defaultDisabled() const { return defaultDisabled_; }
  // Runs the default at once (once only); false if it was refused or failed.
  bool doDefault();
  bool defaultDone() const { return defaultDone_; }
  // Hands the event on to the container of the handler's object.
  void passEvent() { passed_ = true; }

  // Filled in by the engine.
  void setPreFilter(bool preFilter) { preFilter_ = preFilter; }
  void setAction(Action action) { action_ = action; }
  void setId(int id) { id_ = id; }
  void setKey(int code, std::string character, std::string keyName) {
    charCode_ = code;
    char_ = std::move(character);
    keyName_ = std::move(keyName);
  }
  void setNewValue(Value value) { newValue_ = std::move(value); }
  void setErrorText(std::string text) { errorText_ = std::move(text); }
  void setDestination(FormObject* destination) { destination_ = destination; }
  void setRow(std::int64_t row) { row_ = row; }
  void setDefault(std::function<bool()> action) { default_ = std::move(action); }
  bool takePassed() {
    bool p = passed_;
    passed_ = false;
    return p;
  }
  // Runs the default if the dispatch left it due; the engine calls it last.
  bool finish();

 private:
  EventType type_;
  FormObject* target_;
  bool preFilter_ = false;
  Action action_ = Action::DataArriveRecord;
  int id_ = 0;
  int charCode_ = 0;
  std::string char_;
  std::string keyName_;
  Value newValue_;
  std::string errorText_;
  FormObject* destination_ = nullptr;
  std::int64_t row_ = 0;
  ErrorCode errorCode_ = ErrorCode::None;
  bool defaultDisabled_ = false;
  bool defaultDone_ = false;
  bool defaultResult_ = true;
  bool passed_ = false;
  std::function<bool()> default_;
};

}  // namespace almanor::form
