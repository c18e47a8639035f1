#include "host/form/key_map.h"

#include "host/core/value.h"

namespace almanor::form {

const std::vector<KeyBinding>& KeyMap::bindings() {
  // Codes are those of the keys on a PC keyboard as keyPhysical reports them.
  static const std::vector<KeyBinding> kBindings{
      {"Enter", 13, Action::FieldEnter},
      {"Tab", 9, Action::FieldNext},
      {"Shift+Tab", 9, Action::FieldPrior},
      {"Left", 37, Action::FieldPrior},
      {"Right", 39, Action::FieldNext},
      {"Up", 38, Action::DataPriorRecord},
      {"Down", 40, Action::DataNextRecord},
      {"PageUp", 33, Action::DataPriorPage},
      {"PageDown", 34, Action::DataNextPage},
      // As PageUp and PageDown unless the form takes them (the planner's weeks).
      {"Ctrl+PageUp", 33, Action::DataPriorPage},
      {"Ctrl+PageDown", 34, Action::DataNextPage},
      {"Home", 36, Action::DataBeginRecord},
      {"End", 35, Action::DataEndRecord},
      {"F9", 120, Action::DataToggleEdit},
      {"Insert", 45, Action::DataInsertRecord},
      {"Delete", 46, Action::DataDeleteRecord},
      {"F2", 113, Action::EditEnterFieldView},
      {"F10", 121, Action::DataPostRecord},
      {"Escape", 27, Action::DataCancelRecord},
      {"Backspace", 8, std::nullopt},  // removes the last typed character
  };
  return kBindings;
}

const KeyBinding* KeyMap::find(std::string_view name) {
  for (const auto& binding : bindings())
    if (sameName(binding.name, name)) return &binding;
  return nullptr;
}

}  // namespace almanor::form
