#pragma once
// The date fields that a form's date picker serves: each date button names
// its field (CurrentDate), the picker's Paste lands there, and the field's
// edit region is light blue while another window is in front.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/date.h"

namespace almanor::form {
class Form;
}  // namespace almanor::form

namespace almanor::kit {

class CompanionLinks;

class DateFields {
 public:
  struct DateField {
    std::string_view name;    // CurrentDate's value: "Date", "Created" ...
    std::string_view field;   // path of the field: "FieldGroup.Date"
    std::string_view entry;   // path of its edit region
    std::string_view button;  // path of its date button
  };

  DateFields(form::Form& form, CompanionLinks& links, std::span<const DateField> fields);

  // Registers each date button's pushButton: focus to the field, CurrentDate,
  // the picker in front with the field's value.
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
  void pushButton(const DateField& date);
  const DateField* currentField() const;

  form::Form& form_;
  CompanionLinks& links_;
  std::vector<DateField> fields_;
  std::optional<std::string> current_;
};

}  // namespace almanor::kit
