#pragma once
// Status-line hints: shown while the mouse is over an object, cleared when
// it leaves; each is also the object's hint (FormObject::hint).

#include <span>
#include <string_view>

namespace almanor::form {
class Form;
}  // namespace almanor::form

namespace almanor::kit {


struct Hint {
  std::string_view path;
  std::string_view text;
};

// Registers mouseEnter (the hint) and mouseExit (an empty message) on each.
void registerHints(form::Form& form, std::span<const Hint> hints);
// Sets each object's hint only, for a form whose own handlers show them.
void setHints(form::Form& form, std::span<const Hint> hints);

}  // namespace almanor::kit
