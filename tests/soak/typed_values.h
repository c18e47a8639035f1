#pragma once
// What the soak types into a field: good values of the field's type and bad
// ones (dates that do not exist or cannot be stored, texts too long for the
// field, text beyond ASCII, blanks, numbers out of range).

#include <string>

#include "tests/soak/random.h"

namespace almanor::form {
class FormObject;
}

namespace almanor::soak {

std::string typedValue(Random& random, const form::FormObject& field);
// A value the field takes: what a user types to mend one it refused.
std::string goodValue(Random& random, const form::FormObject& field);

}  // namespace almanor::soak
