/*
 * Plays user gestures on form objects by raising events whose defaults do the built-in work, such
 * as moving the focus, typing or selecting an option. Each gesture first checks that the form is
 * open and its window visible, and those aimed at an object also that it is shown. Clicks, keys,
 * typing, choices and commands then activate the form and hold an Engine::Busy until they are
 * done. A failed Status means that the gesture could not be made at all; when the form refuses a
 * focus move or the typing, the result is still success.
 */
#include "host/form/gestures.h"

#include "host/core/utf8.h"
#include "host/form/bound_table.h"
#include "host/form/data_model.h"
#include "host/form/engine.h"
#include "host/form/field_input.h"
#include "host/form/focus_change.h"
#include "host/form/form.h"
#include "host/form/key_map.h"

namespace almanor::form {
namespace {

bool isFieldKind(const FormObject& o) {
  return o.kind() == ObjectKind::Field || o.kind() == ObjectKind::Radio;
}

// The object a click or key lands on as a focus: a field's label or edit
// region stands for the field.
FormObject& focusable(FormObject& object) {
  // The container is returned whatever its kind, so a label lying directly on a page yields the
  // page. Callers therefore check the kind of what they get.
  const bool part = object.kind() == ObjectKind::EditRegion || object.kind() == ObjectKind::Label;
  return part && object.container() ? *object.container() : object;
}

// The button or radio option a click pushes (the object or the one it lies in).
FormObject* pushable(FormObject& object) {
  for (FormObject* o = &object; o; o = o->container())
    if (o->kind() == ObjectKind::Button || o->kind() == ObjectKind::RadioOption) return o;
  return nullptr;
}

// While a button's click runs, the requests it raises go to the button.
class Pressed {
 public:
  // The button pressed before is remembered first and put back at the end, so a click made from
  // within another click's handler returns the requests to the outer button. Without a button the
  // outer one stays in force.
  Pressed(EngineKey key, Form& form, FormObject* button)
      : key_(key), form_(form), previous_(form.pressed()) {
    if (button) form_.setPressed(key_, button);
  }
  ~Pressed() { form_.setPressed(key_, previous_); }
  Pressed(const Pressed&) = delete;
  Pressed& operator=(const Pressed&) = delete;

 private:
  EngineKey key_;
  Form& form_;
  FormObject* previous_;
};

Status reachable(Engine& engine, const FormObject& object) {
  const Form& form = object.form();
  if (!engine.isOpen(form)) return fail("The form " + form.formName() + " is not open");
  if (!form.window().visible) return fail("The window \"" + form.title() + "\" is hidden");
  if (!object.shown()) return fail("The object " + object.path() + " is not shown");
  return {};
}

bool clickDefault(Form& form, FormObject& object, std::int64_t row) {
  FormObject& target = focusable(object);
  switch (target.kind()) {
    case ObjectKind::Field:
    case ObjectKind::Radio:
      return form.moveTo(target, row);
    case ObjectKind::RadioOption:
      // An option does not take the focus itself; its radio field does.
      return target.container() ? form.moveTo(*target.container()) : true;
    case ObjectKind::TableFrame:
    case ObjectKind::Record:
      // Row 0 means the current row, so there is nothing to move.
      return row > 0 ? FocusChange::moveRow(form, target, row) : true;
    default:
      return true;
  }
}

// Selects a radio option: the radio field takes the option's label.
bool selectOption(FormObject& option) {
  FormObject* radio = option.container();
  if (!radio || radio->kind() != ObjectKind::Radio) return true;
  return FieldInput::change(*radio, Value::alpha(option.text()));
}

// One UTF-8 character.
bool oneCharacter(std::string_view key) {
  return isValidUtf8(key) && characterCount(key) == 1;
}

}  // namespace

Status Gestures::click(FormObject& object, std::int64_t row) {
  if (auto ok = reachable(engine_, object); !ok) return ok;
  Form& form = object.form();
  Engine::Busy busy(engine_);
  engine_.activate(form);
  FormObject* button = pushable(object);
  // Lives until the end of the function, so it covers both the mouse click and the push that may
  // follow.
  Pressed pressed({}, form, button);
  Event click(EventType::MouseClick, &object);
  click.setRow(row);
  click.setDefault([&form, &object, row] { return clickDefault(form, object, row); });
  const bool carried = engine_.raise(form, click);
  // The push is a second event that depends on the first: it is dropped when the click was not
  // carried out, when a handler disabled its default, or when a handler closed the form.
  if (button && carried && !click.defaultDisabled() && engine_.isOpen(form)) {
    Event push(EventType::PushButton, button);
    if (button->kind() == ObjectKind::RadioOption)
      push.setDefault([button] { return selectOption(*button); });
    engine_.raise(form, push);
  }
  return {};
}

Status Gestures::key(FormObject& object, std::string_view key) {
  if (auto ok = reachable(engine_, object); !ok) return ok;
  const KeyBinding* binding = KeyMap::find(key);
  // Key names are looked up first. Anything else must be exactly one character, counted in
  // characters and not bytes, so "é" passes with its two bytes and "ab" is refused.
  if (!binding && !oneCharacter(key)) return fail("Unknown key " + std::string(key));
  Form& form = object.form();
  Engine::Busy busy(engine_);
  engine_.activate(form);
  FormObject& wanted = focusable(object);
  if (isFieldKind(wanted) && form.focus() != &wanted && !form.moveTo(wanted)) return {};
  // Read again after the move, as the key goes to whatever holds the focus now. For an object that
  // is not a field no move is tried, and the present focus gets the key.
  FormObject* target = form.focus() ? form.focus() : &wanted;
  const std::string character = binding ? std::string() : std::string(key);
  // For a typed character the code is just its first byte: 97 for "a", but 195 for "é". The full
  // character travels beside it.
  const int code = binding ? binding->charCode : static_cast<unsigned char>(key[0]);
  Event physical(EventType::KeyPhysical, target);
  physical.setKey(code, character, binding ? binding->name : std::string());
  // Two events are nested here: the default of the physical key raises the character event, and
  // only the default of that one changes the text. Form code can thus stop a character at either
  // stage, while a bound key never raises the character event.
  physical.setDefault([this, &form, target, binding, character, code] {
    if (binding) {
      if (binding->action) return engine_.raiseAction(form, *binding->action);
      FieldInput::typeKey(*target, "", form.fieldView() == target);  // Backspace
      return true;
    }
    Event typed(EventType::KeyChar, target);
    typed.setKey(code, character, "");
    typed.setDefault([&form, target, character] {
      FieldInput::typeKey(*target, character, form.fieldView() == target);
      return true;
    });
    return engine_.raise(form, typed);
  });
  engine_.raise(form, physical);
  return {};
}

Status Gestures::type(FormObject& object, std::string_view text) {
  if (auto ok = reachable(engine_, object); !ok) return ok;
  Form& form = object.form();
  FormObject& field = focusable(object);
  if (field.kind() != ObjectKind::Field)
    return fail("The object " + object.path() + " is not a field");
  Engine::Busy busy(engine_);
  engine_.activate(form);
  if (form.focus() != &field && !form.moveTo(field)) return {};
  if (!FieldInput::mayType(field)) return {};
  // The text is replaced in one go without key events, and only as pending text; nothing is
  // written to the field's value here.
  field.setPendingText(std::string(text));
  return {};
}

Status Gestures::choose(FormObject& object, std::string_view item) {
  if (auto ok = reachable(engine_, object); !ok) return ok;
  if (object.kind() == ObjectKind::RadioOption) return click(object);
  if (object.kind() == ObjectKind::Radio) {
    for (const auto& option : object.children())
      if (option->kind() == ObjectKind::RadioOption && sameName(option->text(), item))
        return click(*option);
    return fail("The radio field " + object.path() + " has no option \"" + std::string(item) +
                "\"");
  }
  // A list stands for the field that holds it, so the caller may name the list, the field or the
  // field's edit region.
  FormObject& field = object.kind() == ObjectKind::List && object.container() ? *object.container()
                                                                              : focusable(object);
  const FormObject* list = field.list();
  if (!list) return fail("The field " + object.path() + " has no drop-down list");
  std::optional<Value> chosen;
  for (const auto& value : list->items()) {
    // Items are compared as the field would display them, so a date or number has to be given in
    // the field's format.
    const std::string text = formatValue(value, field.format());
    // The first loose match is kept as a fallback, but an exact match further down replaces it and
    // ends the search.
    if (text == item || (!chosen && sameName(text, item))) chosen = value;
    if (text == item) break;
  }
  if (!chosen)
    return fail("The list of " + field.path() + " has no item \"" + std::string(item) + "\"");
  Form& form = field.form();
  Engine::Busy busy(engine_);
  engine_.activate(form);
  if (form.focus() != &field && !form.moveTo(field)) return {};
  if (!FieldInput::mayType(field)) return {};
  // Dropped before the change because value() prefers typed text to the record or stored value.
  field.setPendingText(std::nullopt);
  FieldInput::change(field, *chosen);
  return {};
}

Status Gestures::command(Form& form, int id) {
  if (!engine_.isOpen(form)) return fail("The form " + form.formName() + " is not open");
  if (!form.window().visible) return fail("The window \"" + form.title() + "\" is hidden");
  Engine::Busy busy(engine_);
  engine_.activate(form);
  // Asked a second time because activation has come in between; the menu event goes out only if
  // the form is still open.
  if (engine_.isOpen(form)) engine_.raiseMenu(form, id);
  return {};
}

Status Gestures::hover(FormObject& object) {
  if (auto ok = reachable(engine_, object); !ok) return ok;
  // Hovering neither activates the window nor moves the focus; it only raises the event.
  Event event(EventType::MouseEnter, &object);
  engine_.raise(object.form(), event);
  return {};
}

Status Gestures::unhover(FormObject& object) {
  if (auto ok = reachable(engine_, object); !ok) return ok;
  Event event(EventType::MouseExit, &object);
  engine_.raise(object.form(), event);
  return {};
}

Status Gestures::activate(Form& form) {
  if (!engine_.isOpen(form)) return fail("The form " + form.formName() + " is not open");
  if (!form.window().visible) return fail("The window \"" + form.title() + "\" is hidden");
  engine_.activate(form);
  return {};
}

}  // namespace almanor::form
