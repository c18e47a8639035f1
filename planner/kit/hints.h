#pragma once
// Status-line hints: an object's hint (ObjectSpec::hint) is shown while the
// mouse is over it and cleared when it leaves.

namespace almanor::form {
class Form;
}  // namespace almanor::form

namespace almanor::kit {

// Registers, on every object of the form with a hint, mouseEnter (the hint)
// and mouseExit (an empty message), but no mouseExit on one marked HintKept.
void registerHints(form::Form& form);

}  // namespace almanor::kit
