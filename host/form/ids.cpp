/*
 * Translates between the engine's ids and their spelled names through constant tables searched
 * from front to back. Events and actions go from id to name, menu commands from name to id, and
 * both directions share the two templates below. The tables are small, so a plain scan serves, and
 * the first match wins.
 */
#include "host/form/ids.h"

#include <array>
#include <utility>

#include "host/core/value.h"

namespace almanor::form {
namespace {

// The array size is written out by hand, so a new entry needs the count raised with it; more
// entries than the count do not compile.
constexpr std::array<std::pair<EventType, std::string_view>, 17> kEventNames{{
    {EventType::Open, "open"},
    {EventType::Close, "close"},
    {EventType::SetFocus, "setFocus"},
    {EventType::RemoveFocus, "removeFocus"},
    {EventType::CanDepart, "canDepart"},
    {EventType::Action, "action"},
    {EventType::MenuAction, "menuAction"},
    {EventType::PushButton, "pushButton"},
    {EventType::MouseClick, "mouseClick"},
    {EventType::MouseEnter, "mouseEnter"},
    {EventType::MouseExit, "mouseExit"},
    {EventType::ChangeValue, "changeValue"},
    {EventType::NewValue, "newValue"},
    {EventType::KeyPhysical, "keyPhysical"},
    {EventType::KeyChar, "keyChar"},
    {EventType::CalcField, "calcField"},
    {EventType::Error, "error"},
}};

constexpr std::array<std::pair<Action, std::string_view>, 20> kActionNames{{
    {Action::DataArriveRecord, "DataArriveRecord"},
    {Action::DataUnlockRecord, "DataUnlockRecord"},
    {Action::DataInsertRecord, "DataInsertRecord"},
    {Action::DataDeleteRecord, "DataDeleteRecord"},
    {Action::DataBeginEdit, "DataBeginEdit"},
    {Action::DataEndEdit, "DataEndEdit"},
    {Action::DataToggleEdit, "DataToggleEdit"},
    {Action::DataPostRecord, "DataPostRecord"},
    {Action::DataCancelRecord, "DataCancelRecord"},
    {Action::DataNextRecord, "DataNextRecord"},
    {Action::DataPriorRecord, "DataPriorRecord"},
    {Action::DataBeginRecord, "DataBeginRecord"},
    {Action::DataEndRecord, "DataEndRecord"},
    {Action::DataNextPage, "DataNextPage"},
    {Action::DataPriorPage, "DataPriorPage"},
    {Action::FieldEnter, "FieldEnter"},
    {Action::FieldNext, "FieldNext"},
    {Action::FieldPrior, "FieldPrior"},
    {Action::EditEnterFieldView, "EditEnterFieldView"},
    {Action::EditEnterMemoView, "EditEnterMemoView"},
}};

// Keyed by int rather than MenuCommand, because a menu id may also be a form's own command or a
// window entry, which have no enumerator and no name here.
constexpr std::array<std::pair<int, std::string_view>, 10> kMenuNames{{
    {MenuFolderOpen, "MenuFolderOpen"},
    {MenuControlClose, "MenuControlClose"},
    {MenuControlRestore, "MenuControlRestore"},
    {MenuControlMinimize, "MenuControlMinimize"},
    {MenuControlMaximize, "MenuControlMaximize"},
    {MenuControlNextWindow, "MenuControlNextWindow"},
    {MenuControlPrevWindow, "MenuControlPrevWindow"},
    {MenuWindowArrangeIcons, "MenuWindowArrangeIcons"},
    {MenuWindowCascade, "MenuWindowCascade"},
    {MenuWindowTile, "MenuWindowTile"},
}};

// The returned view points at a string literal and so stays valid for the whole run. A key without
// an entry gives an empty view, which callers must be ready for.
template <class Key, std::size_t N>
std::string_view nameIn(const std::array<std::pair<Key, std::string_view>, N>& names, Key key) {
  for (const auto& [k, name] : names)
    if (k == key) return name;
  return "";
}

// Compares without regard to case. The key is written only on a match, so after false the caller's
// variable still holds what it held before.
template <class Key, std::size_t N>
bool keyIn(const std::array<std::pair<Key, std::string_view>, N>& names, std::string_view name,
           Key& key) {
  for (const auto& [k, n] : names) {
    if (sameName(n, name)) {
      key = k;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string_view eventTypeName(EventType type) {
  return nameIn(kEventNames, type);
}

std::string_view actionName(Action action) {
  return nameIn(kActionNames, action);
}

// "menucontrolclose" sets id to 2 and returns true, since MenuFolderOpen is 1 and the enumerators
// count up from there.
bool menuCommandByName(std::string_view name, int& id) {
  return keyIn(kMenuNames, name, id);
}

}  // namespace almanor::form
