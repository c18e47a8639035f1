#pragma once
// The one key map: which keys are record and edit actions. The desktop and the
// script driver both turn keys into events through it.
//
//   Enter       FieldEnter (and keyPhysical with code 13)
//   Tab         FieldNext          Shift+Tab  FieldPrior
//   Right       FieldNext          Left       FieldPrior
//   Up / Down   DataPriorRecord / DataNextRecord (in a table frame)
//   PageUp      DataPriorPage      PageDown   DataNextPage
//   Ctrl+PageUp / Ctrl+PageDown: the same, unless the form takes them (the
//               planner shows the week before / after)
//   Home        DataBeginRecord    End        DataEndRecord   (Ctrl+Home / Ctrl+End)
//   F9          DataToggleEdit (edit mode on / off)
//   Insert      DataInsertRecord   Delete     DataDeleteRecord (Ctrl+Delete)
//   F2          EditEnterFieldView F10        DataPostRecord
//   Escape      DataCancelRecord
//   Backspace   no action: removes the last typed character
//
// A key's default (keyPhysical not refused or disabled) raises its action;
// a typed character raises keyChar, whose default types it into the field.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/form/ids.h"

namespace almanor::form {

struct KeyBinding {
  std::string name;              // "Enter", "F9" ...
  int charCode = 0;              // the code a keyPhysical event carries (13 for Enter)
  std::optional<Action> action;  // the action the key raises by default
};

class KeyMap {
 public:
  static const std::vector<KeyBinding>& bindings();
  static const KeyBinding* find(std::string_view name);  // without regard to case
};

}  // namespace almanor::form
