#include "tests/soak/window_check.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "host/core/display_format.h"
#include "host/form/engine.h"
#include "host/form/form.h"
#include "host/form/form_object.h"
#include "host/table/table.h"
#include "host/table/table_space.h"

namespace almanor::soak {
namespace {

using tables::Finding;

// The main window's lists and the companion that each of them follows.
struct List {
  std::string_view frame;
  std::string_view companion;
};
constexpr std::array<List, 8> kLists = {{{"MON", "Calendar"},
                                         {"TUE", "Calendar"},
                                         {"WED", "Calendar"},
                                         {"THU", "Calendar"},
                                         {"FRI", "Calendar"},
                                         {"SAT", "Calendar"},
                                         {"SUN", "Calendar"},
                                         {"CHORE", "To Do"}}};

// The keys that move a list to another row or bring its companion up.
constexpr std::array<std::string_view, 7> kRecordKeys = {"Up",   "Down", "PageUp", "PageDown",
                                                         "Home", "End",  "Enter"};

form::Form* window(form::Engine& engine, std::string_view title) {
  for (form::Form* f : engine.forms())
    if (f->title() == title) return f;
  return nullptr;
}

std::string rowText(std::int64_t row) {
  return "row " + std::to_string(row);
}

// Row by row, the Name column of the list against its table (read through
// `tables`, tables of the checks' own).
void compareList(const form::FormObject& frame, table::TableSpace& tables,
                 std::vector<Finding>& findings) {
  const form::FormObject* name = frame.find("Name");
  if (name == nullptr) return;
  const std::string& file = frame.table();
  auto table = tables.open(file);
  if (!table) {
    findings.push_back({file, "", "the list's table does not open: " + table.error().message});
    return;
  }
  const table::Table& t = **table;
  const std::int64_t rows = t.count();
  const auto& fields = t.definition().fields;
  std::size_t index = 0;
  while (index < fields.size() && !sameName(fields[index].name, "Name")) ++index;
  for (std::int64_t row = 1; row <= rows; ++row) {
    auto id = t.atPosition(row);
    if (!id) continue;
    auto record = t.read(*id);
    if (!record || index >= record->size()) continue;
    const std::string stored = formatValue((*record)[index], name->format());
    const std::string seen = name->displayTextAt(row);
    if (seen != stored) {
      findings.push_back({file, rowText(row),
                          "the list " + std::string(frame.name()) + " shows \"" + seen +
                              "\" where the table holds \"" + stored + "\""});
    }
  }
}

double taskNo(const form::FormObject* field) {
  if (field == nullptr) return 0;
  return field->value().number().value_or(0);
}

// After a click or a record key in a list: the companion, hidden behind the
// main window or just brought up by it, stands on the list's record. A
// companion holding a change (a new record, an edit, text typed and not yet
// taken) is left out.
void compareCompanion(form::Engine& engine, form::Form& planner,
                      const std::vector<std::string>& gesture, std::vector<Finding>& findings) {
  if (gesture.size() < 3 || gesture[1] != planner.title()) return;
  const bool click = sameName(gesture[0], "click");
  const bool key =
      sameName(gesture[0], "key") && gesture.size() == 4 &&
      std::find(kRecordKeys.begin(), kRecordKeys.end(), gesture[3]) != kRecordKeys.end();
  if (!click && !key) return;
  const form::FormObject* object = planner.object(gesture[2]);
  const form::FormObject* frame = object ? object->tableFrame() : nullptr;
  if (frame == nullptr) return;
  const auto list = std::find_if(kLists.begin(), kLists.end(),
                                 [&](const List& l) { return sameName(l.frame, frame->name()); });
  if (list == kLists.end()) return;
  const form::FormObject* focus = planner.focus();
  if (focus == nullptr || !frame->contains(*focus)) return;
  const double rowTask = taskNo(frame->find("TaskNo"));
  if (rowTask <= 0) return;
  form::Form* companion = window(engine, list->companion);
  if (companion == nullptr || companion->locked()) return;
  if (const form::FormObject* typing = companion->focus(); typing && typing->pendingText()) return;
  const bool behind = !companion->window().visible && engine.active() == &planner;
  const bool brought = engine.active() == companion;
  if (!behind && !brought) return;
  const double standing = taskNo(companion->object("TaskNo"));
  if (standing == rowTask) return;
  const std::string file = list->companion == "Calendar" ? "DIARY.DB" : "CHORE.DB";
  findings.push_back({file,
                      "TaskNo " + Value::number(rowTask).toText() + " (the list " +
                          std::string(frame->name()) + ")",
                      std::string("the main window's list stands on this record, the ") +
                          (brought ? "shown \"" : "hidden \"") + std::string(list->companion) +
                          "\" form on TaskNo " + Value::number(standing).toText()});
}

// The buttons that close their window (or hand over to the main window).
constexpr std::array<std::string_view, 3> kCloseButtons = {"Close_Button", "CloseButton",
                                                           "Exit_Button"};

// A Close button pushed without a box or a word in the status line: the
// window goes, or at least hands the focus on. One that stays in front
// without a word leaves the user nothing to do.
void checkClosed(form::Engine& engine, const LastGesture& gesture, std::vector<Finding>& findings) {
  const auto& words = gesture.words;
  if (gesture.boxShown || words.size() != 3 || !sameName(words[0], "click")) return;
  if (std::find_if(kCloseButtons.begin(), kCloseButtons.end(), [&](std::string_view b) {
        return sameName(b, words[2]);
      }) == kCloseButtons.end())
    return;
  form::Form* stayed = window(engine, words[1]);
  if (stayed == nullptr || !stayed->window().visible || engine.active() != stayed) return;
  if (!engine.ui().current().empty()) return;
  findings.push_back({"window \"" + words[1] + "\"", "",
                      "its " + words[2] + " does nothing: no box, no message, the window stays"});
}

// Windows still open when none is shown: the user can neither reach them
// nor end the program.
void checkLeftHidden(form::Engine& engine, std::vector<Finding>& findings) {
  const auto open = engine.forms();
  if (open.empty()) return;
  for (const form::Form* f : open)
    if (f->window().visible) return;
  findings.push_back({"window \"" + open.front()->title() + "\"", "",
                      "it is still open, hidden, and no window is shown"});
}

// The focus of the window in front lies on an object the user can see: one
// that is hidden can be neither typed into nor left by a click.
void checkFocusShown(form::Engine& engine, std::vector<Finding>& findings) {
  const form::Form* active = engine.active();
  if (active == nullptr || !active->window().visible) return;
  const form::FormObject* focus = active->focus();
  if (focus == nullptr || focus->shown()) return;
  findings.push_back({"window \"" + active->title() + "\"", focus->path(),
                      "the focus is on an object that is not shown"});
}

}  // namespace

std::vector<Finding> checkWindows(form::Engine& engine, table::TableSpace& tables,
                                  const LastGesture& gesture) {
  std::vector<Finding> findings;
  checkClosed(engine, gesture, findings);
  checkLeftHidden(engine, findings);
  checkFocusShown(engine, findings);
  form::Form* planner = window(engine, "Almanor");
  if (planner == nullptr) return findings;
  for (const List& list : kLists) {
    if (const form::FormObject* frame = planner->object(list.frame))
      compareList(*frame, tables, findings);
  }
  compareCompanion(engine, *planner, gesture.words, findings);
  return findings;
}

}  // namespace almanor::soak
