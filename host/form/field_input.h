#pragma once
// What the user types into a field: reading the text as a value of the
// field's type, committing it (changeValue, or error when it does not fit),
// and storing a value (the default of changeValue and the program's
// assignment), after which newValue is raised.

#include <optional>
#include <string>
#include <string_view>

#include "host/core/result.h"
#include "host/core/value.h"

namespace almanor::form {

class FormObject;

// Status line texts of refused typing.
inline constexpr std::string_view kNotInEditMode = "Not in Edit Mode";
inline constexpr std::string_view kReadOnlyField = "Field is read-only";

class FieldInput {
 public:
  // The typed text as a value of the field's type; the error carries the
  // text that the error event reports ("Value is not a valid date" ...).
  static Result<Value> read(const FormObject& field, std::string_view text);
  // Whether the user may type into the field now (not into a read-only
  // field, a bound field outside edit mode, nor the blank row of an empty
  // table); if not, the status line tells why.
  static bool mayType(FormObject& field);
  // Why the user may not type into the field now; nothing when they may.
  static std::optional<std::string_view> typingRefusal(const FormObject& field);
  // Commits the field's pending text; false when it did not fit or was
  // refused, and the text then stays pending in the field.
  static bool commit(FormObject& field);
  // A change made by the user: changeValue, whose default stores the value.
  static bool change(FormObject& field, const Value& value);
  // Stores a value and raises newValue.
  static Status store(FormObject& field, const Value& value);
  // One key typed into the field: a character, or "" for Backspace.
  static void typeKey(FormObject& field, std::string_view character, bool fieldView);
  // Raises error on the field; its default shows the text in the status line.
  static void reportError(FormObject& field, const std::string& text);
};

}  // namespace almanor::form
