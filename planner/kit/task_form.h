#pragma once
// The base of the forms that edit records carrying a TaskNo (the appointment
// and the to-do form): one window in two views with a field group, date
// buttons served by the form's own date picker, a Reports button and a
// Close/Return button, kept by the escape guard and the button shield, with
// the record editing, the start-up, shut-down, focus handling and custom
// methods both forms share. A form derived from it builds its design, then
// calls registerShared(), and says in the hooks how it tells the main
// window where it stands.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/form/form.h"
#include "planner/kit/companion_links.h"
#include "planner/kit/date_fields.h"
#include "planner/kit/detail_views.h"
#include "planner/kit/escape_guard.h"
#include "planner/kit/record_editing.h"
#include "planner/kit/save_question.h"

namespace almanor::kit {

class TaskForm : public form::Form {
 public:
  // What differs from one such form to the other, besides its hooks.
  struct Layout {
    std::string_view frame;      // the table frame of the table view: "DIARY"
    std::string_view frameName;  // its Name column, where ShowTableButton puts the focus
    std::span<const std::string_view> detail;  // the objects of the detail view
    std::optional<form::Rect> pickerPlace;     // the picker's place; nothing: its own
    std::string_view reportKind;               // ReportSetup's argument: "Calendar"
  };

  TaskForm(form::Engine& engine, std::string formName, std::string title, form::Size page,
           Layout layout, RecordEditing::Options editing);
  using form::Form::close;
  std::vector<std::string> objectsUsed() const override;

  // Custom methods shared by both forms.
  bool IsAlreadyOpen() const;
  bool SyncToRec(const Value& keyValue);
  void DelRecord(const Value& keyValue);
  void PasteDate(std::optional<Date> theDate) { dates_.PasteDate(theDate); }
  double NextTaskNo() const { return editing_.NextTaskNo(); }
  void ShowForm() { views_.ShowForm(); }
  void ShowTable() { views_.ShowTable(); }

 protected:
  static constexpr std::string_view kGroup = "FieldGroup";
  static constexpr std::string_view kName = "FieldGroup.Name";
  static constexpr std::string_view kTaskNo = "FieldGroup.TaskNo";

  // Registers the shared handlers and methods, the shield on the buttons
  // marked Shielded, the date buttons and the hints; call once the design
  // is built.
  void registerShared();
  // AddRecord's steps: a new record after the last one, `fill` for the
  // form's own values, then the focus in Name and the detail view.
  void addRecord(const std::function<void()>& fill);

  // Hooks. The record arrived while the field group has the focus in a
  // linked form, with a TaskNo above 0.
  virtual void syncMain(double taskNo) = 0;
  // Runs just before the current record is saved, discarded or deleted, to
  // note what the main window is told afterwards.
  virtual void noteRecord() {}
  // The main window is told where the user left: on leaving the form (it is
  // in front already) and before the reports form comes up. `outcome` tells
  // whether the record was saved, discarded or unchanged.
  virtual void tellMainOnLeave(SaveQuestion::Outcome outcome) = 0;
  virtual void tellMainBeforeReports(SaveQuestion::Outcome outcome) = 0;
  // After DelRecord deleted the record, before the main window comes up.
  virtual void tellMainDeleted() {}

  double taskNo() const { return editing_.taskNo(); }
  CompanionLinks& links() { return links_; }

 private:
  void open(form::Event& event);
  void close(form::Event& event);
  void setFocus(form::Event& event);
  void removeFocus(form::Event& event);
  void FieldGroup_action(form::Event& event);
  void Close_Button_pushButton(form::Event& event);
  void Reports_Button_pushButton(form::Event& event);
  void LeaveForm();
  void registerMethods();

  Layout layout_;
  CompanionLinks links_;
  EscapeGuard guard_;
  DetailViews views_;
  DateFields dates_;
  RecordEditing editing_;
};

}  // namespace almanor::kit
