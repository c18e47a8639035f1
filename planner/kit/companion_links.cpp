/*
 * Keeps three handles to other windows and pairs each companion it opens with this form by calling
 * SetOtherForm there with this form's title. Start-up opens the picker and reports hidden; the
 * show methods later bring them forward and pass a date or report kind. OtherForm alone decides
 * the close caption and whether closeOwn may close the reports form.
 */
#include "planner/kit/companion_links.h"

#include <string>

#include "host/form/form.h"
#include "host/table/could_not_open.h"
#include "planner/kit/form_methods.h"

namespace almanor::kit {

using namespace almanor::form;
CompanionLinks::CompanionLinks(Form& form) : form_(form) {}

void CompanionLinks::registerSetOtherForm() {
  // The handler holds this object's address, so the object must stay in place while the form can
  // call the method.
  form_.method({std::string(methods::kSetOtherForm),
                {{"FormWindowTitle", FieldType::Alpha}},
                std::nullopt,
                [this](const std::vector<Value>& args) {
                  // A blank title is passed on as an empty string.
                  SetOtherForm(args[0].text().value_or(""));
                  return Value();
                }});
}

void CompanionLinks::SetOtherForm(std::string_view title) {
  OtherForm = form_.attach(title);
}

std::string_view CompanionLinks::closeCaption() const {
  return linked() ? "Return" : "Close";
}

// Expects a handle just opened or attached; an unassigned one ends in the stop box, before any
// call is made on it.
bool CompanionLinks::linkBack(FormHandle& handle, std::string_view file) {
  if (!handle.isAssigned()) {
    form_.msgStop("Error", table::couldNotOpen(file));
    return false;
  }
  handle.call(methods::kSetOtherForm, {Value::alpha(form_.title())});
  return true;
}

bool CompanionLinks::openPicker(std::optional<Rect> place) {
  SearchForm = form_.openForm(kPickerFile, {.hidden = true, .dialog = true, .place = place});
  return linkBack(SearchForm, kPickerFile);
}

bool CompanionLinks::openReports() {
  RepForm = form_.attach(kReportsTitle);
  // A reports form already running is shared, and its back link then moves to this form.
  if (!RepForm.isAssigned()) RepForm = form_.openForm(kReportsFile, {.hidden = true});
  return linkBack(RepForm, kReportsFile);
}

void CompanionLinks::showPicker(const Value& date) {
  if (SearchForm.isAssigned()) {
    SearchForm.moveto();
  } else {
    SearchForm = form_.openForm(kPickerFile, {.dialog = true});
    if (!linkBack(SearchForm, kPickerFile)) return;
  }
  SearchForm.call(methods::kSelectDate, {date});
}

// RepForm is used without a test, so openReports must have succeeded first.
void CompanionLinks::showReports(std::string_view kind) {
  RepForm.moveto();
  RepForm.call(methods::kReportSetup, {Value::alpha(std::string(kind))});
}

void CompanionLinks::closeOwn() {
  if (SearchForm.isAssigned()) SearchForm.close();
  // When linked, the reports form stays open.
  if (!linked() && RepForm.isAssigned()) RepForm.close();
}

}  // namespace almanor::kit
