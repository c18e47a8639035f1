#pragma once
// DateSearchForm, the week-ending date picker ("Calendar Search"): a dialog
// of calendar weeks, one row per week of EOW.DB, from which the user chooses
// a day. Each form that edits dates opens its own picker hidden, links it
// back with SetOtherForm, shows it through SelectDate, and receives the
// chosen day through its own PasteDate when the user presses Paste.

#include <optional>
#include <string>
#include <string_view>

#include "host/form/form.h"

namespace almanor::eow {

class DateSearchForm : public form::Form {
 public:
  explicit DateSearchForm(form::Engine& engine);
  std::vector<std::string> objectsUsed() const override;

  // Custom methods, as other forms call them.
  void SetOtherForm(std::string_view formWindowTitle);
  void SelectDate(std::optional<Date> theDate);
  void MoveToToday();
  Date WeekEnding(Date theDate) const;

 private:
  // date_search_design.cpp
  void buildDesign();
  void registerMethods();
  void registerHandlers();

  // date_search_form.cpp: the window's own events.
  void open(form::Event& event);
  void setFocus(form::Event& event);
  void action(form::Event& event);
  // The day cells.
  void day_mouseClick(form::FormObject& cell, form::Event& event);
  void day_keyPhysical(form::FormObject& cell, form::Event& event);
  // The buttons.
  void TodayButton_open(form::Event& event);
  void TodayButton_pushButton(form::Event& event);
  void PasteButton_pushButton(form::Event& event);
  void CloseButton_pushButton(form::Event& event);

  // Moves to the row of the day's week (when EOW.DB holds it) and to the
  // day's cell.
  void goTo(Date day);
  // The cell that shows the day's weekday.
  form::FormObject& cellOf(Date day) const;
  void choose(std::optional<Date> day);  // a new paste date, and its caption
  void showPasteDate();
  bool linked() const { return OtherForm.isAssigned(); }

  form::FormHandle OtherForm;  // the opener; unassigned: stand-alone
  Date SelectedDate;           // the paste date
};

}  // namespace almanor::eow
