#pragma once
// What the words of a script name: windows by title, objects by path inside
// a window, counts and yes/no. A name that finds nothing is a mismatch that
// says what there is instead.

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/script/found.h"
#include "host/script/script_command.h"

namespace almanor::form {
class Engine;
class Form;
class FormObject;
}  // namespace almanor::form

namespace almanor::script {

class ScriptTargets {
 public:
  explicit ScriptTargets(form::Engine& engine) : engine_(engine) {}

  // The open window bearing the title (the first opened of several).
  Found<form::Form> window(std::string_view title) const;
  // An object of that window by name or dotted path.
  Found<form::FormObject> object(std::string_view title, std::string_view path) const;

 private:
  form::Engine& engine_;
};

// A whole number of at least `least`, or nothing.
std::optional<std::int64_t> parseNumber(std::string_view word, std::int64_t least);
// "yes" or "no" (without regard to case), or nothing.
std::optional<bool> parseYesNo(std::string_view word);
std::string_view yesNo(bool b);

}  // namespace almanor::script
