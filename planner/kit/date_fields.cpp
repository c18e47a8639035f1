#include "planner/kit/date_fields.h"

#include "planner/kit/companion_links.h"
#include "host/form/field_input.h"
#include "host/form/form.h"

namespace almanor::kit {

using namespace almanor::form;

DateFields::DateFields(Form& form, CompanionLinks& links, std::span<const DateField> fields)
    : form_(form), links_(links), fields_(fields.begin(), fields.end()) {}

void DateFields::registerButtons() {
  for (const DateField& date : fields_) {
    form_.on(date.button, EventType::PushButton, [this, &date](Event&) { pushButton(date); });
  }
}

void DateFields::pushButton(const DateField& date) {
  form_.moveTo(date.field);
  current_ = std::string(date.name);
  links_.showPicker(form_.obj(date.field).value());
}

const DateFields::DateField* DateFields::currentField() const {
  if (!current_) return nullptr;
  for (const DateField& date : fields_)
    if (date.name == *current_) return &date;
  return nullptr;
}

void DateFields::PasteDate(std::optional<Date> theDate) {
  if (!form_.isEdit()) {
    form_.msgStop("Error", kNotInEditMode);
    return;
  }
  if (const DateField* date = currentField()) {
    (void)form_.obj(date->field).setValue(Value::date(theDate));
  }
}

void DateFields::gotFocus() {
  if (const DateField* date = currentField()) form_.obj(date->entry).setColor(Color::white());
}

void DateFields::lostFocus() {
  if (const DateField* date = currentField()) form_.obj(date->entry).setColor(Color::lightBlue());
}

}  // namespace almanor::kit
