/*
 * Takes a field from keystrokes to a stored value. typeKey only edits the pending text; commit
 * reads that text into a Value of the field's type and hands it to change, which raises
 * ChangeValue with store as its default. store writes to the bound table or to the field itself
 * and then raises NewValue. Text that commit cannot get stored becomes pending again. An edit
 * region stands for its container, which owner looks up.
 */
#include "host/form/field_input.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "host/core/date_text.h"
#include "host/core/utf8.h"
#include "host/form/bound_table.h"
#include "host/form/data_model.h"
#include "host/form/engine.h"
#include "host/form/form.h"
#include "host/form/form_object.h"

namespace almanor::form {
namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The whole text must be a finite number: "12x" stops early, "1e999" is out of range and "inf"
// parses but is not finite, so all three give nothing.
std::optional<double> readNumber(std::string_view text) {
  double n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(n))
    return std::nullopt;
  return n;
}

// The field whose value an edit region shows.
FormObject& owner(FormObject& object) {
  return object.kind() == ObjectKind::EditRegion && object.container() ? *object.container()
                                                                       : object;
}

}  // namespace

Result<Value> FieldInput::read(const FormObject& field, std::string_view typed) {
  if (!isValidUtf8(typed)) return fail(std::string(kNotText));
  // Numbers, dates and logicals are read from the trimmed text, but Alpha and Memo keep what was
  // typed: " ab " keeps its spaces, while spaces alone give an empty Value.
  const std::string_view text = trim(typed);
  const FieldType type = field.valueType().value_or(FieldType::Alpha);
  if (text.empty()) return Value();
  switch (type) {
    case FieldType::Date: {
      auto day = dateVal(text, field.form().today());
      if (!day) return fail("Value is not a valid date");
      return Value::date(*day);
    }
    case FieldType::Number: {
      const auto n = readNumber(text);
      if (!n) return fail("Value is not a valid number");
      return Value::number(*n);
    }
    case FieldType::Short: {
      const auto n = readNumber(text);
      // Accepts whole values within 16 bits, checked before the cast: "3.0" gives 3, while "3.5"
      // and "40000" are refused.
      if (!n || std::floor(*n) != *n || *n < std::numeric_limits<std::int16_t>::min() ||
          *n > std::numeric_limits<std::int16_t>::max())
        return fail("Value is not a valid number");
      return Value::shortInt(static_cast<std::int16_t>(*n));
    }
    case FieldType::Logical: {
      if (sameName(text, "True") || sameName(text, "Yes")) return Value::logical(true);
      if (sameName(text, "False") || sameName(text, "No")) return Value::logical(false);
      return fail("Value is not a valid logical value");
    }
    case FieldType::Memo:
      return Value::memo(std::string(typed));
    case FieldType::Alpha: {
      if (const BoundTable* t = field.form().data().tableOf(field);
          t && t->isOpen() && field.isBound()) {
        if (const auto index = t->fieldIndex(field.field())) {
          // A size of 0 sets no limit. Characters are counted, not bytes, so "éé" fits a size of 2
          // although it takes four bytes in UTF-8.
          const int size = t->definition().fields[*index].size;
          if (size > 0 && characterCount(typed) > static_cast<std::size_t>(size))
            return fail("Value is too long for the field");
        }
      }
      return Value::alpha(std::string(typed));
    }
  }
  return Value::alpha(std::string(typed));
}

std::optional<std::string_view> FieldInput::typingRefusal(const FormObject& field) {
  if (field.readOnly() || field.isCalculated()) return kReadOnlyField;
  const Form& form = field.form();
  // Edit mode and a record are needed by bound fields only; an unbound one can be typed in unless
  // it is read-only or calculated.
  if (field.isBound() && !form.isEdit()) return kNotInEditMode;
  if (const BoundTable* t = form.data().tableOf(field);
      field.isBound() && t && t->isOpen() && !t->current() && !t->isNew())
    return kNoRecord;
  return std::nullopt;
}

bool FieldInput::mayType(FormObject& object) {
  FormObject& field = owner(object);
  if (field.kind() != ObjectKind::Field) return false;
  if (const auto refusal = typingRefusal(field)) {
    field.form().message(*refusal);
    return false;
  }
  return true;
}

void FieldInput::reportError(FormObject& field, const std::string& text) {
  Form& form = field.form();
  Event event(EventType::Error, &field);
  event.setErrorText(text);
  // As the event's default, the message is left out when a handler disables the default or refuses
  // the event.
  event.setDefault([&form, text] {
    form.message(text);
    return true;
  });
  form.engine().raise(form, event);
}

// A refused text stays in the field as typed, for the user to correct; the
// stored value is left as it was.
bool FieldInput::commit(FormObject& object) {
  FormObject& field = owner(object);
  if (!field.pendingText()) return true;
  // Copied, since clearing the pending text below would destroy the original, and a refused change
  // needs it again.
  const std::string text = *field.pendingText();
  auto value = read(field, text);
  if (!value) {
    reportError(field, value.error().message);
    return false;
  }
  // Cleared before change, so a handler that commits the field again finds nothing pending and
  // does not start over.
  field.setPendingText(std::nullopt);
  if (change(field, *value)) return true;
  field.setPendingText(text);
  return false;
}

bool FieldInput::change(FormObject& object, const Value& value) {
  FormObject& field = owner(object);
  // The type counts as well: a Short 3 given over a Number 3 is still a change.
  if (value == field.value() && value.type() == field.value().type()) return true;
  Form& form = field.form();
  Event event(EventType::ChangeValue, &field);
  event.setNewValue(value);
  // Reads the value when it runs, so one that a handler replaced with setNewValue is what gets
  // stored. A handler that disables the default makes change return true with nothing stored.
  event.setDefault([&field, &event] {
    if (auto stored = store(field, event.newValue()); !stored) {
      reportError(field, stored.error().message);
      return false;
    }
    return true;
  });
  return form.engine().raise(form, event);
}

Status FieldInput::store(FormObject& object, const Value& given) {
  FormObject& field = owner(object);
  Form& form = field.form();
  field.setPendingText(std::nullopt);
  // A text given to a field of another type reads as typed ("3" for a number).
  Value value = given;
  const auto type = field.valueType();
  if (given.type() == FieldType::Alpha && type && *type != FieldType::Alpha &&
      *type != FieldType::Memo && field.kind() == ObjectKind::Field && !field.isCalculated()) {
    auto read = FieldInput::read(field, *given.text());
    if (!read) return read.error();
    value = std::move(read).value();
  }
  if (field.isCalculated()) return fail("Field " + field.name() + " is calculated");
  // These kinds take the value as text and raise no NewValue.
  if (field.kind() == ObjectKind::Text || field.kind() == ObjectKind::Label ||
      field.kind() == ObjectKind::Button) {
    field.setText(value.toText());
    return {};
  }
  if (field.isBound()) {
    BoundTable* t = form.data().tableOf(field);
    if (!t || !t->isOpen()) return fail("Table " + field.table() + " is not open");
    const auto index = t->fieldIndex(field.field());
    if (!index) return fail("Table " + field.table() + " has no field " + field.field());
    if (!form.isEdit()) return fail(std::string(kNotInEditMode));
    if (auto set = t->setField(*index, value); !set) return set;
  } else {
    field.setStoredValue(value);
  }
  // Raised after the write and with its result ignored, so a refusal does not undo the new value.
  Event event(EventType::NewValue, &field);
  form.engine().raise(form, event);
  return {};
}

void FieldInput::typeKey(FormObject& object, std::string_view character, bool fieldView) {
  FormObject& field = owner(object);
  if (!mayType(field)) return;
  // With "12" shown, a first key "3" gives "123" in field view and "3" otherwise, where it
  // replaces the value. Later keys extend the pending text.
  std::string text =
      field.pendingText() ? *field.pendingText() : (fieldView ? field.displayText() : "");
  if (character.empty()) {
    // Backspace starts from the shown text even outside field view: "12" becomes "1", not an empty
    // text.
    if (!field.pendingText()) text = field.displayText();
    dropLastCharacter(text);  // Backspace: the whole character, all of its bytes
  } else {
    text += character;
  }
  field.setPendingText(std::move(text));
}

}  // namespace almanor::form
