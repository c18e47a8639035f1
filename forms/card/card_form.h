#pragma once
// Card_Form, the card file ("Card File"): the address book of the planner.
// One card of CARD.DB is shown in a group of labelled fields beside a list of
// all cards; typing a letter into the list finds the next card whose value in
// that column begins with it. Opened hidden by the main window and linked
// back to it, or standalone; the Reports button hands over to the reports
// form preset to the card-file report.

#include <optional>
#include <string>

#include "host/form/form.h"
#include "planner/kit/companion_links.h"
#include "planner/kit/escape_guard.h"
#include "planner/kit/record_editing.h"

namespace almanor::card {

class CardForm : public form::Form {
 public:
  explicit CardForm(form::Engine& engine);
  std::vector<std::string> objectsUsed() const override;
  using form::Form::action;
  using form::Form::close;

  // Custom methods, as other forms call them.
  void SetOtherForm(std::string_view formWindowTitle) { links_.SetOtherForm(formWindowTitle); }
  bool IsAlreadyOpen() const;

 private:
  // card_design.cpp
  void buildDesign();
  void registerMethods();
  void registerHandlers();

  // card_form.cpp: the window's own events.
  void open(form::Event& event);
  void close(form::Event& event);
  void setFocus(form::Event& event);
  void action(form::Event& event);
  void FieldGroup_canDepart(form::Event& event);
  // The first-letter search of a list column.
  void column_keyChar(form::FormObject& column, form::Event& event);
  void column_keyPhysical(form::Event& event);
  void Close_Button_pushButton(form::Event& event);
  void Reports_Button_pushButton(form::Event& event);
  void LeaveForm();

  kit::CompanionLinks links_;  // OtherForm (the main window), RepForm
  kit::EscapeGuard guard_;
  kit::RecordEditing editing_;           // a blank card, typed into from its Alias
  std::optional<std::string> LocString;  // the last search pattern
};

}  // namespace almanor::card
