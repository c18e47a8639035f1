#pragma once
// The user's gestures as the engine sees them. The desktop turns mouse and
// keyboard into these; the script driver replays them from a script.

#include <cstdint>
#include <string>
#include <string_view>

#include "host/core/result.h"

namespace almanor::form {

class Engine;
class Form;
class FormObject;

class Gestures {
 public:
  explicit Gestures(Engine& engine) : engine_(engine) {}

  // A mouse click: activates the window, raises mouseClick on the object
  // (whose default moves the focus there; in a table frame to `row`, 1-based,
  // 0 for the current row). A click on the field that has the focus is a
  // second click.
  Status click(FormObject& object, std::int64_t row = 0);
  // A key: a key-map name ("Enter", "F9" ...) or one typed character. The
  // focus goes to `object` first if it is elsewhere, as a first click would.
  Status key(FormObject& object, std::string_view key);
  // Replaces the field's text as typed; the focus stays in the field.
  Status type(FormObject& object, std::string_view text);
  // An item of a drop-down list or a radio field's option by its label.
  Status choose(FormObject& object, std::string_view item);
  // A menu command given to a window.
  Status command(Form& form, int id);
  Status hover(FormObject& object);
  Status unhover(FormObject& object);
  // The user activates a window (a click on its frame, the window list).
  Status activate(Form& form);

 private:
  Engine& engine_;
};

}  // namespace almanor::form
