#include "tests/soak/gesture_source.h"

#include <algorithm>
#include <utility>

#include "host/core/display_format.h"
#include "host/form/engine.h"
#include "host/form/form.h"
#include "host/form/form_object.h"
#include "host/script/script_user_interface.h"
#include "host/table/table.h"
#include "host/table/table_space.h"
#include "tests/soak/typed_values.h"

namespace almanor::soak {
namespace {

using form::ObjectKind;

const std::vector<std::string> kFiles = {"alm.FDL",  "diary.FDL",  "chore.FDL",
                                         "card.FDL", "almrep.FDL", "EOW.FDL"};

// The keys of the key map and a typed character, the record keys most often.
const std::vector<std::string> kKeys = {
    "Enter", "Enter",     "Tab",    "Tab",      "Shift+Tab", "Escape", "Escape",
    "F9",    "F9",        "Insert", "Insert",   "Delete",    "Delete", "Up",
    "Down",  "Down",      "PageUp", "PageDown", "Home",      "End",    "F2",
    "F10",   "Backspace", "Left",   "Right",    "x",         "7",      "/",
};

const std::vector<std::string> kCommands = {
    "MenuControlClose",       "MenuControlClose",      "MenuControlClose",
    "MenuFolderOpen",         "MenuControlRestore",    "MenuControlMinimize",
    "MenuControlMaximize",    "MenuControlNextWindow", "MenuControlPrevWindow",
    "MenuWindowArrangeIcons", "MenuWindowCascade",     "MenuWindowTile",
};

bool isTarget(const form::FormObject& o) {
  return o.kind() == ObjectKind::Field || o.kind() == ObjectKind::Button ||
         o.kind() == ObjectKind::Radio;
}

// The objects of a window the user can reach: shown fields, buttons and
// radio fields, a field of a table frame counting thrice (it has rows).
void collect(const form::FormObject& container, std::vector<form::FormObject*>& out,
             std::vector<unsigned>& weights) {
  for (const auto& child : container.children()) {
    if (!child->shown()) continue;
    if (isTarget(*child)) {
      out.push_back(child.get());
      weights.push_back(child->tableFrame() ? 3u : child->kind() == ObjectKind::Radio ? 1u : 2u);
    }
    if (child->kind() != ObjectKind::Radio) collect(*child, out, weights);
  }
}

// The shown windows a script can name: a title names the first window
// opened with it, so a later one of the same title (a second date picker)
// is out of reach.
std::vector<form::Form*> reachableWindows(form::Engine& engine) {
  std::vector<form::Form*> shown;
  std::vector<std::string> titles;
  for (form::Form* f : engine.forms()) {
    const bool first = std::find(titles.begin(), titles.end(), f->title()) == titles.end();
    titles.push_back(f->title());
    if (first && f->window().visible) shown.push_back(f);
  }
  return shown;
}

std::string target(form::Form& window, const form::FormObject& object) {
  return quoted(window.title()) + " " + quoted(object.path());
}

}  // namespace

std::string quoted(const std::string& word) {
  std::string out = "\"";
  for (char c : word) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

GestureSource::GestureSource(std::uint64_t seed) : random_(seed) {
  for (const char* caption : {"Save changes", "Insert record", "Delete record"})
    questions_[caption] = true;
  for (const char* caption : {"Error", "Warning", "Illegal Attempt to Escape"})
    questions_[caption] = false;
}

std::vector<std::string> GestureSource::answers(const script::ScriptUserInterface& ui) {
  std::vector<std::string> lines;
  for (const auto& [caption, question] : questions_) {
    bool queued = false;
    for (const auto& answer : ui.queuedAnswers()) queued = queued || answer.caption == caption;
    if (queued) continue;
    std::string button = "OK";
    if (question) button = random_.pick(std::vector<std::string>{"Yes", "Yes", "No", "Cancel"});
    lines.push_back("answer " + quoted(caption) + " " + button);
  }
  return lines;
}

void GestureSource::learn(const script::ShownBox& box) {
  questions_.emplace(box.caption, box.kind == script::ShownBox::Kind::Question);
}

std::string GestureSource::gesture(form::Engine& engine, table::TableSpace& tables) {
  tables_ = &tables;
  // The program starts one form; once every window has closed, the user
  // starts it again (with the planner or a companion alone).
  const std::vector<form::Form*> shown = reachableWindows(engine);
  if (shown.empty()) return start();

  // A typed value is mostly committed at once, as users do.
  const Remembered typed = std::exchange(typedInto_, {});
  if (reachable(engine, typed) && random_.chance(60))
    return "key " + typed.line + " " + (random_.chance(60) ? "Tab" : "Enter");
  if (reachable(engine, lastClick_) && random_.chance(15))
    return lastClick_.line;  // the second click

  form::Form* window = engine.active();
  if (std::find(shown.begin(), shown.end(), window) == shown.end() || random_.chance(15))
    window = shown[random_.below(shown.size())];
  // A value the field refused holds the user there: mostly mended at once.
  form::FormObject* focus = window->focus();
  if (focus != nullptr && focus->pendingText() && focus->kind() == ObjectKind::Field &&
      random_.chance(50)) {
    typedInto_ = {window->title(), focus->path(), target(*window, *focus)};
    return "type " + typedInto_.line + " " + quoted(goodValue(random_, *focus));
  }
  return onWindow(*window, engine);
}

std::string GestureSource::onWindow(form::Form& window, form::Engine& engine) {
  std::vector<form::FormObject*> objects;
  std::vector<unsigned> weights;
  collect(window.page(), objects, weights);
  const std::size_t kind = random_.weighted({32, 22, 20, 6, 6, 3, 3});
  if (objects.empty() || kind == 4) return command(window, engine);
  form::FormObject& object = *objects[random_.weighted(weights)];
  const bool field = object.kind() == ObjectKind::Field;
  switch (kind) {
    case 1:
      if (field) return key(window, object);
      break;
    case 2:
      if (field) {
        typedInto_ = {window.title(), object.path(), target(window, object)};
        return "type " + typedInto_.line + " " + quoted(typedValue(random_, object));
      }
      break;
    case 3:
      return choose(window, object);
    case 5:
      return (random_.chance(50) ? "hover " : "unhover ") + target(window, object);
    case 6: {
      const std::vector<form::Form*> shown = reachableWindows(engine);
      return "activate " + quoted(shown[random_.below(shown.size())]->title());
    }
    default:
      break;
  }
  return click(window, object);
}

std::string GestureSource::click(form::Form& window, form::FormObject& object) {
  std::string line = "click " + target(window, object);
  if (const form::FormObject* frame = object.tableFrame()) {
    auto table = tables_->open(frame->table());
    const std::int64_t rows = std::max<std::int64_t>(1, table ? (*table)->count() : 1);
    // Now and then the current row, as a click that names no row.
    if (random_.chance(85))
      line += " " + std::to_string(1 + random_.below(static_cast<std::size_t>(rows)));
  }
  lastClick_ = {window.title(), object.path(), line};
  return line;
}

std::string GestureSource::key(form::Form& window, form::FormObject& field) {
  return "key " + target(window, field) + " " + quoted(random_.pick(kKeys));
}

std::string GestureSource::choose(form::Form& window, form::FormObject& object) {
  std::vector<std::string> items;
  if (object.kind() == ObjectKind::Radio) {
    for (const auto& option : object.children())
      if (option->kind() == ObjectKind::RadioOption) items.push_back(option->text());
  } else if (object.list() != nullptr) {
    items = listItems(object);
  }
  if (items.empty()) return click(window, object);
  return "choose " + target(window, object) + " " + quoted(random_.pick(items));
}

// The items of a field's drop-down list as it shows them. The week lists
// show the Sundays of EOW.DB, read here through the soak's own tables; a
// list of fixed items reads no table.
std::vector<std::string> GestureSource::listItems(const form::FormObject& field) {
  std::vector<std::string> items;
  if (field.valueType() != FieldType::Date) {
    for (const Value& value : field.list()->items())
      items.push_back(formatValue(value, field.format()));
    return items;
  }
  auto table = tables_->open("EOW.DB");
  if (!table) return items;
  for (auto id = (*table)->first(); id; id = (*table)->next(*id)) {
    auto record = (*table)->read(*id);
    if (record && !record->empty()) items.push_back(formatValue(record->front(), field.format()));
  }
  return items;
}

std::string GestureSource::command(form::Form& window, form::Engine& engine) {
  if (random_.chance(15)) {
    const auto open = engine.forms();
    return "command " + quoted(window.title()) + " " +
           quoted("Window " + open[random_.below(open.size())]->title());
  }
  return "command " + quoted(window.title()) + " " + random_.pick(kCommands);
}

bool GestureSource::reachable(form::Engine& engine, const Remembered& remembered) {
  if (remembered.line.empty()) return false;
  for (form::Form* f : engine.forms()) {
    if (f->title() != remembered.title) continue;  // the first of the title is the one named
    const form::FormObject* o = f->object(remembered.path);
    return f->window().visible && o != nullptr && o->shown();
  }
  return false;
}

std::string GestureSource::start() {
  lastClick_ = {};
  typedInto_ = {};
  if (random_.chance(50)) return "start alm.FDL";
  return "start " + random_.pick(kFiles);
}

}  // namespace almanor::soak
