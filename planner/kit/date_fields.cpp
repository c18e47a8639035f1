/*
 * Ties date buttons to the fields they target and remembers, by name, the field whose button was
 * pushed last. A push moves the focus, records that name and shows the picker; PasteDate and the
 * two focus handlers then look the field up again through currentField. Before the first push they
 * find no field and change nothing.
 */
#include "planner/kit/date_fields.h"

#include "host/form/field_input.h"
#include "host/form/form.h"
#include "planner/kit/companion_links.h"
#include "planner/kit/roles.h"

namespace almanor::kit {

using namespace almanor::form;

namespace {

FormObject& editRegionOf(FormObject& field) {
  for (const auto& child : field.children())
    if (child->kind() == ObjectKind::EditRegion) return *child;
  return field;
}

}  // namespace

DateFields::DateFields(Form& form, CompanionLinks& links) : form_(form), links_(links) {}

void DateFields::registerButtons() {
  for (FormObject* object : form_.page().subtree()) {
    if (!object->hasRole(DateButton)) continue;
    FormObject& field = form_.obj(object->target());
    // The handler captures the position, not a reference, because a later push_back may move the
    // vector's elements. The third date button, for example, captures 2.
    const std::size_t index = fields_.size();
    fields_.push_back({&field, &editRegionOf(field)});
    form_.on(object->path(), EventType::PushButton,
             [this, index](Event&) { pushButton(fields_[index]); });
  }
}

void DateFields::pushButton(const DateField& date) {
  form_.moveTo(*date.field);
  // Recorded before the picker is shown, so a paste from it already finds its target.
  current_ = date.field->name();
  links_.showPicker(date.field->value());
}

const DateFields::DateField* DateFields::currentField() const {
  if (!current_) return nullptr;
  // If two served fields share a name, the first registered one is taken.
  for (const DateField& date : fields_)
    if (date.field->name() == *current_) return &date;
  return nullptr;
}

void DateFields::PasteDate(std::optional<Date> theDate) {
  if (!form_.isEdit()) {
    form_.msgStop("Error", kNotInEditMode);
    return;
  }
  // The result of setValue is dropped: a refused date raises no message here.
  if (const DateField* date = currentField()) (void)date->field->setValue(Value::date(theDate));
}

void DateFields::gotFocus() {
  if (const DateField* date = currentField()) date->entry->setColor(Color::white());
}

void DateFields::lostFocus() {
  if (const DateField* date = currentField()) date->entry->setColor(Color::lightBlue());
}

}  // namespace almanor::kit
