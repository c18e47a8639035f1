#pragma once
// A companion form's links to other forms: the back link OtherForm to the
// window that registered through SetOtherForm (linked; standalone without
// it), the form's own date picker SearchForm, and the shared reports form
// RepForm. Each link is set up, used and closed here the one way every
// companion does it.

#include <optional>
#include <string>
#include <string_view>

#include "host/core/value.h"
#include "host/form/form_handle.h"
#include "host/form/geometry.h"

namespace almanor::form {
class Form;
}  // namespace almanor::form

namespace almanor::kit {

class CompanionLinks {
 public:
  static constexpr std::string_view kPickerFile = "EOW.FDL";
  static constexpr std::string_view kReportsFile = "almrep.FDL";
  static constexpr std::string_view kReportsTitle = "Almanor Reports";

  explicit CompanionLinks(form::Form& form);

  // Registers the custom method SetOtherForm(FormWindowTitle String).
  void registerSetOtherForm();
  // Attaches OtherForm to the open window with that title; no such window
  // leaves the form standalone.
  void SetOtherForm(std::string_view title);
  bool linked() const { return OtherForm.isAssigned(); }
  // The close button's caption: "Return" when linked, else "Close".
  std::string_view closeCaption() const;

  // Start-up. Each opens its companion, links it back with SetOtherForm and
  // the form's title, or shows the stop box "Error" / "Could not open file
  // EOW.FDL" (ALMREP.FDL) and gives false; the form then closes itself.
  // The picker opens as a hidden dialog, at `place` or at its own.
  bool openPicker(std::optional<form::Rect> place);
  // The running reports form, else one opened hidden from almrep.FDL.
  bool openReports();

  // A date button: brings the picker to the front (opening and linking a
  // new one, as a dialog, when the form holds none) and selects the date.
  void showPicker(const Value& date);
  // The Reports button's end: the reports form in front, preset to `kind`.
  void showReports(std::string_view kind);

  // Shut-down: closes the picker, and the reports form when standalone.
  void closeOwn();

  form::FormHandle OtherForm;
  form::FormHandle SearchForm;
  form::FormHandle RepForm;

 private:
  bool linkBack(form::FormHandle& handle, std::string_view file);

  form::Form& form_;
};

}  // namespace almanor::kit
