#pragma once
// The date fields that a form's date picker serves: each date button (marked
// DateButton on its row) targets its field, whose name is CurrentDate once
// the button was pushed; the picker's Paste lands there, and the field's
// edit region is light blue while another window is in front.

#include <optional>
#include <string>
#include <vector>

#include "host/core/date.h"

namespace almanor::form {
class Form;
class FormObject;
}  // namespace almanor::form

namespace almanor::kit {

class CompanionLinks;

class DateFields {
 public:
  DateFields(form::Form& form, CompanionLinks& links);

  // Finds the form's date buttons and registers each one's pushButton:
  // focus to its field, CurrentDate, the picker in front with the field's
  // value. Call once the design is built: a target the form lacks is the
  // form's name fault.
  void registerButtons();
  // The picker's Paste: in edit mode the date goes into the field CurrentDate
  // names (nothing before the first date button); outside edit mode the
  // stop box "Error" / "Not in Edit Mode".
  void PasteDate(std::optional<Date> theDate);
  // The form's setFocus and removeFocus: the served edit region white, or
  // light blue.
  void gotFocus();
  void lostFocus();

  const std::optional<std::string>& CurrentDate() const { return current_; }

 private:
  struct DateField {
    form::FormObject* field;
    form::FormObject* entry;  // its edit region; the field itself when it has none
  };

  void pushButton(const DateField& date);
  const DateField* currentField() const;

  form::Form& form_;
  CompanionLinks& links_;
  std::vector<DateField> fields_;
  std::optional<std::string> current_;
};

}  // namespace almanor::kit
