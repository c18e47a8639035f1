#pragma once
// Moving the focus inside a form: the typed text of the field being left is
// committed (text the field refuses keeps the focus, and the text, there);
// canDepart goes to that field and to each container being left
// (a refusal keeps the focus where it is); removeFocus to the same objects;
// setFocus to each container being entered, outermost first, and to the new
// focus. A row of a table frame given with the move is reached last, with
// the record requests that it raises.

#include <cstdint>

namespace almanor::form {

class Form;
class FormObject;

class FocusChange {
 public:
  static bool move(Form& form, FormObject& to, std::int64_t row);
  // Moves the record of the frame `object` lies in (or is) to a row.
  static bool moveRow(Form& form, FormObject& object, std::int64_t row);
};

}  // namespace almanor::form
