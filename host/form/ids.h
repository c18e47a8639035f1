#pragma once
// The events, actions, menu commands and object kinds of the form engine.

#include <string_view>

namespace almanor::form {

enum class EventType {
  Open,
  Close,
  SetFocus,
  RemoveFocus,
  CanDepart,
  Action,
  MenuAction,
  PushButton,
  MouseClick,
  MouseEnter,
  MouseExit,
  ChangeValue,
  NewValue,
  KeyPhysical,
  KeyChar,
  CalcField,
  Error,
};

// Requests of the user or the program that a handler may refuse.
enum class Action {
  DataArriveRecord,  // after every arrival at a record
  DataUnlockRecord,  // before a locked record is released
  DataInsertRecord,  // default: a new blank record, current and locked (edit mode)
  DataDeleteRecord,  // default: delete the current record (edit mode)
  DataBeginEdit,
  DataEndEdit,
  DataToggleEdit,
  DataPostRecord,
  DataCancelRecord,  // discard the current record's change
  DataNextRecord,
  DataPriorRecord,
  DataBeginRecord,  // first record
  DataEndRecord,    // last record
  DataNextPage,
  DataPriorPage,
  FieldEnter,  // Enter in a field; default: to the next field
  FieldNext,   // Tab
  FieldPrior,  // Shift+Tab
  EditEnterFieldView,
  EditEnterMemoView,
};

// Menu commands. The Window menu's entries for open windows carry ids below
// -25500: windowEntry(0), windowEntry(1) ...
enum MenuCommand : int {
  MenuFolderOpen = 1,
  MenuControlClose,
  MenuControlRestore,
  MenuControlMinimize,
  MenuControlMaximize,
  MenuControlNextWindow,
  MenuControlPrevWindow,
  MenuWindowArrangeIcons,
  MenuWindowCascade,
  MenuWindowTile,
};
// A form's own menu commands (the File menu entries it offers) carry ids
// from kFormCommandBase on, each form numbering its own.
inline constexpr int kFormCommandBase = 1000;
constexpr bool isFormCommand(int id) {
  return id >= kFormCommandBase;
}
inline constexpr int kWindowEntryBase = -25501;
constexpr int windowEntry(int index) {
  return kWindowEntryBase - index;
}
constexpr bool isWindowEntry(int id) {
  return id <= kWindowEntryBase;
}
constexpr int windowEntryIndex(int id) {
  return kWindowEntryBase - id;
}

enum class ErrorCode { None, CanNotDepart };

enum class ObjectKind {
  Page,
  Group,
  Field,
  Label,
  EditRegion,
  List,
  TableFrame,
  Record,
  Button,
  Text,
  Box,
  Radio,
  RadioOption,
  Picture,
};

std::string_view eventTypeName(EventType type);  // "pushButton" ...
std::string_view actionName(Action action);      // "DataInsertRecord" ...
bool menuCommandByName(std::string_view name, int& id);

}  // namespace almanor::form
