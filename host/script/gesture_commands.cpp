/*
 * Carries out the user's side of a script: opening forms, clicking, typing, menu commands and
 * answers to questions. run() passes the words to runCommand() with the commands_ table; the
 * handlers for windows and objects find their target by title and path, then let gestures_ act on
 * it. Those results meet in done(), which tells only whether the gesture ran, not what it changed.
 * Answers and files touch no window: they are queued in the user interface for later use.
 */
#include "host/script/gesture_commands.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <utility>

#include "host/form/engine.h"
#include "host/form/form.h"
#include "host/form/ids.h"
#include "host/script/script_targets.h"
#include "host/script/script_user_interface.h"
#include "host/table/table_space.h"

namespace almanor::script {
namespace {

constexpr std::string_view kWindowEntry = "Window ";
constexpr std::string_view kFileEntry = "File ";
// For a command that takes as many words as its line has.
constexpr std::size_t kAnyCount = std::numeric_limits<std::size_t>::max();

// A File menu entry's text as the user reads it, without the & marks.
std::string shownText(std::string_view text) {
  // Every & goes, so "Save &As" is matched as "Save As".
  std::string shown;
  for (char c : text)
    if (c != '&') shown += c;
  return shown;
}

}  // namespace

GestureCommands::GestureCommands(form::Engine& engine, const ScriptTargets& targets,
                                 ScriptUserInterface& ui)
    : engine_(engine), targets_(targets), ui_(ui), gestures_(engine) {
  using form::FormObject;
  // The numbers are the fewest and the most words after the name, and the handlers rely on them
  // when they index a. The inner lambdas borrow a, which works because onObject() runs them before
  // it returns.
  commands_ = {
      {"start", "start FILE", 1, 1, [this](const Args& a) { return start(a); }},
      {"click", "click TITLE PATH [ROW]", 2, 3, [this](const Args& a) { return click(a); }},
      {"key", "key TITLE PATH KEY", 3, 3,
       [this](const Args& a) {
         return onObject(a, [&](FormObject& o) { return gestures_.key(o, a[2]); });
       }},
      {"type", "type TITLE PATH TEXT", 3, 3,
       [this](const Args& a) {
         return onObject(a, [&](FormObject& o) { return gestures_.type(o, a[2]); });
       }},
      {"choose", "choose TITLE PATH ITEM", 3, 3,
       [this](const Args& a) {
         return onObject(a, [&](FormObject& o) { return gestures_.choose(o, a[2]); });
       }},
      {"command", "command TITLE NAME", 2, 2, [this](const Args& a) { return command(a); }},
      {"hover", "hover TITLE PATH", 2, 2,
       [this](const Args& a) {
         return onObject(a, [&](FormObject& o) { return gestures_.hover(o); });
       }},
      {"unhover", "unhover TITLE PATH", 2, 2,
       [this](const Args& a) {
         return onObject(a, [&](FormObject& o) { return gestures_.unhover(o); });
       }},
      {"activate", "activate TITLE", 1, 1,
       [this](const Args& a) -> Outcome {
         Found<form::Form> w = targets_.window(a[0]);
         if (!w) return w.why();
         return done(gestures_.activate(*w));
       }},
      {"answer", "answer CAPTION BUTTON", 2, 2, [this](const Args& a) { return answer(a); }},
      {"file", "file PATH... | file cancel", 1, kAnyCount,
       [this](const Args& a) { return file(a); }},
  };
}

Outcome GestureCommands::run(const std::vector<std::string>& words) {
  return runCommand(commands_, words, "command");
}

// Takes the same path as the script line "command TITLE MenuControlClose", for a form already at
// hand.
Outcome GestureCommands::close(form::Form& form) {
  return done(gestures_.command(form, form::MenuControlClose));
}

Outcome GestureCommands::start(const Args& a) {
  form::OpenOptions options;
  options.maximized = true;  // as the program starts its first form
  auto opened = engine_.open(a[0], options);
  if (!opened) return Mismatch{"the form " + inQuotes(a[0]) + " opened", opened.error().message};
  return std::nullopt;
}

Outcome GestureCommands::click(const Args& a) {
  // 0 stands for no row given; a row in the script starts at 1, so the two cannot be confused.
  std::int64_t row = 0;
  if (a.size() == 3) {
    auto n = parseNumber(a[2], 1);
    if (!n) return Mismatch{"a row number from 1", inQuotes(a[2])};
    row = *n;
  }
  return onObject(a, [&](form::FormObject& o) { return gestures_.click(o, row); });
}

Outcome GestureCommands::command(const Args& a) {
  Found<form::Form> w = targets_.window(a[0]);
  if (!w) return w.why();
  int id = 0;
  // The two prefixes are tried before the names of menu commands, and all that follows the prefix,
  // spaces included, is the title or the entry's text.
  if (a[1].starts_with(kWindowEntry)) {
    // The Window menu's entry for a window: one per open window, in the order they opened.
    Found<form::Form> entry = targets_.window(std::string_view(a[1]).substr(kWindowEntry.size()));
    if (!entry) return entry.why();
    const auto open = engine_.forms();
    // The index counts from 0: the third window opened gives 2. The id is then sent to the form
    // named by the first word, whose Window menu is used, not to the window the entry stands for.
    const auto index = std::find(open.begin(), open.end(), &*entry) - open.begin();
    id = form::windowEntry(static_cast<int>(index));
  } else if (a[1].starts_with(kFileEntry)) {
    // An entry the form offers in its File menu, by its text.
    const std::string_view text = std::string_view(a[1]).substr(kFileEntry.size());
    const auto& entries = w->fileMenuEntries();
    // Of two entries with the same text the first is taken. The text must match exactly, letter
    // case included.
    const auto entry = std::ranges::find_if(
        entries, [&](const form::FileMenuEntry& e) { return shownText(e.text) == text; });
    if (entry == entries.end())
      return Mismatch{"an entry of the File menu of " + inQuotes(a[0]), inQuotes(text)};
    id = entry->id;
  } else if (!form::menuCommandByName(a[1], id)) {
    return Mismatch{"a menu command such as MenuControlClose, \"Window TITLE\" or \"File ENTRY\"",
                    inQuotes(a[1])};
  }
  return done(gestures_.command(*w, id));
}

Outcome GestureCommands::answer(const Args& a) const {
  const std::optional<form::Answer> button = ScriptUserInterface::button(a[1]);
  if (!button) return Mismatch{"a button: Yes, No, Cancel or OK", inQuotes(a[1])};
  // Nothing checks here that a box with this caption is open or will come.
  ui_.queueAnswer(a[0], *button);
  return std::nullopt;
}

// A relative path is taken in the data folder: a run's own files stay
// beside its tables.
Outcome GestureCommands::file(const Args& a) const {
  std::vector<std::filesystem::path> files;
  // The word cancel alone queues an empty list. A single file of that name needs another spelling,
  // such as ./cancel.
  if (!(a.size() == 1 && a[0] == "cancel")) {
    // With std::filesystem an absolute name replaces the folder instead of being added to it.
    for (const std::string& name : a) files.push_back(engine_.tables().directory() / name);
  }
  ui_.queueFiles(std::move(files));
  return std::nullopt;
}

Outcome GestureCommands::onObject(const Args& a,
                                  const std::function<Status(form::FormObject&)>& gesture) {
  Found<form::FormObject> o = targets_.object(a[0], a[1]);
  if (!o) return o.why();
  return done(gesture(*o));
}

Outcome GestureCommands::done(const Status& status) const {
  if (status) return std::nullopt;
  return Mismatch{"the gesture to run", status.error().message};
}

}  // namespace almanor::script
