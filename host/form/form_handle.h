#pragma once
// A form's handle on another open form: bound by opening its file or by
// attaching to its window title; no longer assigned once that form closes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/value.h"
#include "host/form/geometry.h"

namespace almanor::form {

class Engine;
class Form;
class FormObject;

class FormHandle {
 public:
  FormHandle() = default;
  FormHandle(Engine& engine, std::uint64_t formId) : engine_(&engine), id_(formId) {}

  bool isAssigned() const;
  Form* get() const;  // nothing when not assigned
  void reset() { engine_ = nullptr, id_ = 0; }

  // Activates the window, showing it if it was hidden.
  bool moveto() const;
  bool hide() const;
  bool close() const;
  bool maximize() const;
  std::string title() const;
  std::string formName() const;

  // Calls a custom method of that form; it runs there and returns before the
  // caller goes on. An unknown method or wrong arguments, or a form that is
  // not open, show an error box naming form and method and give a blank
  // value (a handle that never had an engine gives blank silently; handles
  // from Form::openForm and Form::attach always have one).
  Value call(std::string_view method, const std::vector<Value>& args = {}) const;

  // An object of that form by name or dotted path (without regard to case).
  FormObject* object(std::string_view path) const;
  // Moves that form's focus to one of its objects; a path it lacks is a
  // name fault of that form (see Form::obj).
  bool moveToObject(std::string_view path) const;

 private:
  Engine* engine_ = nullptr;
  std::uint64_t id_ = 0;
};

// How a form is opened.
struct OpenOptions {
  bool hidden = false;
  bool maximized = false;
  bool dialog = false;
  std::optional<Rect> place = {};  // twips on the screen, for dialogs
};

}  // namespace almanor::form
