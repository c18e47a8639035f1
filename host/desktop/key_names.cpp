#include "host/desktop/key_names.h"

#include <array>

namespace almanor::desktop {
namespace {

struct KeyName {
  int key;
  const char* name;
  bool line;  // also from a one-line text
  bool memo;  // also from a memo
};

// Home, End and Delete edit a text; with Ctrl they are the record keys.
constexpr std::array<KeyName, 18> kKeys = {{
    {Qt::Key_Return, "Enter", true, false},
    {Qt::Key_Enter, "Enter", true, false},
    {Qt::Key_Tab, "Tab", true, true},
    {Qt::Key_Backtab, "Shift+Tab", true, true},
    {Qt::Key_Left, "Left", false, false},
    {Qt::Key_Right, "Right", false, false},
    {Qt::Key_Up, "Up", true, false},
    {Qt::Key_Down, "Down", true, false},
    {Qt::Key_PageUp, "PageUp", true, false},
    {Qt::Key_PageDown, "PageDown", true, false},
    {Qt::Key_Home, "Home", false, false},
    {Qt::Key_End, "End", false, false},
    {Qt::Key_F2, "F2", true, true},
    {Qt::Key_F9, "F9", true, true},
    {Qt::Key_F10, "F10", true, true},
    {Qt::Key_Escape, "Escape", true, true},
    {Qt::Key_Insert, "Insert", true, true},
    {Qt::Key_Delete, "Delete", false, false},
}};

}  // namespace

std::optional<std::string> mappedKey(const QKeyEvent& event, KeyContext context) {
  // Alt keys are the window's and the widget's own (Alt+Down opens a list).
  if (event.modifiers() & Qt::AltModifier) return std::nullopt;
  const int key = event.key();
  const bool ctrl = (event.modifiers() & Qt::ControlModifier) != 0;
  if (key == Qt::Key_Tab && (event.modifiers() & Qt::ShiftModifier)) return "Shift+Tab";
  // The planner's previous and next week, wherever they are pressed but in
  // a memo, whose text keeps its page keys.
  if (ctrl && context != KeyContext::MemoText) {
    if (key == Qt::Key_PageUp) return "Ctrl+PageUp";
    if (key == Qt::Key_PageDown) return "Ctrl+PageDown";
  }
  if (ctrl && context != KeyContext::Grid) {
    if (key == Qt::Key_Home) return "Home";
    if (key == Qt::Key_End) return "End";
    if (key == Qt::Key_Delete) return "Delete";
  }
  for (const KeyName& k : kKeys) {
    if (k.key != key) continue;
    const bool taken = context == KeyContext::Grid || (context == KeyContext::LineText && k.line) ||
                       (context == KeyContext::MemoText && k.memo);
    if (taken) return std::string(k.name);
    return std::nullopt;
  }
  if (context == KeyContext::Grid && key == Qt::Key_Backspace) return "Backspace";
  return std::nullopt;
}

}  // namespace almanor::desktop
