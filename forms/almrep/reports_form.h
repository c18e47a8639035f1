#pragma once
// Rep_Form, the reports form ("Almanor Reports"): the one window from which
// the calendar, to-do and card-file reports are chosen, prepared and shown
// or printed. Shared by the other forms: each attaches to it or opens it
// hidden and hands it its title; their Reports buttons bring it up preset
// to their kind of report. Opened on its own it is a plain window with a
// Close button.

#include <optional>
#include <string>
#include <string_view>

#include "host/core/date.h"
#include "host/form/form.h"
#include "host/form/report_request.h"
#include "planner/kit/companion_links.h"
#include "planner/kit/escape_guard.h"

namespace almanor::reports {
struct Notice;
struct Report;
}  // namespace almanor::reports

namespace almanor::almrep {

class ReportsForm : public form::Form {
 public:
  explicit ReportsForm(form::Engine& engine);
  std::vector<std::string> objectsUsed() const override;
  using form::Form::action;

  // Custom methods, as other forms call them.
  void SetOtherForm(std::string_view formWindowTitle) { links_.SetOtherForm(formWindowTitle); }
  void ReportSetup(std::string_view theReport);
  void SetWeekEnding(std::optional<Date> theDate);
  bool IsAlreadyOpen() const;
  Date WeekEnding(Date theDate) const;

  // The View and Print buttons' work: the data first, then the report.
  void ViewReport();
  void PrintReport();

 private:
  // reports_design.cpp
  void buildDesign();
  void registerMethods();
  void registerHandlers();

  // reports_form.cpp: the window's own events and the choices.
  void open(form::Event& event);
  void setFocus(form::Event& event);
  void action(form::Event& event);
  void option_pushButton(form::Event& event, bool kindOption);
  void Qty_changeValue(form::Event& event);
  void Qty_keyPhysical(form::Event& event);
  void WeekEndingDate_changeValue(form::Event& event);
  void WeekEndingDate_keyPhysical(form::Event& event);
  void WeekEndingDate_error(form::Event& event);
  void WeekEnding_List_open(form::Event& event);
  void Title_changeValue(form::Event& event);
  void TitleGroup_removeFocus(form::Event& event);
  void View_Button_pushButton(form::Event& event);
  void Print_Button_pushButton(form::Event& event);
  void Close_Button_pushButton(form::Event& event);
  void LeaveForm();
  void writeVar();
  void setDefaults();
  void arrangeFor(std::string_view kind);
  void keepQtyInRange();
  void snapToSunday();
  bool weekIsStorable(const Value& day);
  std::string choice(std::string_view radioPath) const;
  const reports::Report* chosenReport() const;
  int qty() const;
  void setUpSheets();

  // reports_output.cpp: the preparation and the run.
  bool prepare();
  void run(Status (form::Form::*operation)(const form::ReportRequest&));
  void tell(const std::optional<reports::Notice>& notice);

  kit::CompanionLinks links_;  // OtherForm
  kit::EscapeGuard guard_;
  form::ReportRequest RepInfo;
  std::string sheetsSetFor_;  // the paper whose pages per sheet were last set
};

}  // namespace almanor::almrep
