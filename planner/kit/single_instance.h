#pragma once
// The single-instance test of a form: its own window title occurs more than
// once among the open forms (the form being opened counts once).

namespace almanor::form {
class Form;
}  // namespace almanor::form

namespace almanor::kit {

bool isAlreadyOpen(const form::Form& form);

}  // namespace almanor::kit
