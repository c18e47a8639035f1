#pragma once
// DIARY_Form, the appointment form ("Calendar"): creates, shows, changes and
// deletes the dated records of DIARY.DB. Opened hidden by the main window and
// linked back to it, or standalone; it keeps the main window's week view in
// step with the appointment it shows.

#include <optional>

#include "planner/kit/task_form.h"

namespace almanor::diary {

class DiaryForm : public kit::TaskForm {
 public:
  explicit DiaryForm(form::Engine& engine);
  std::vector<std::string> objectsUsed() const override;

  // Custom methods beyond the shared ones.
  void AddRecord(std::optional<Date> theDate);

 private:
  // diary_design.cpp
  void buildDesign();
  void registerHandlers();

  // diary_form.cpp: the fill-in and the calls into the main window.
  void fillDate();
  void syncMain(double taskNo) override;
  void noteRecord() override;
  void tellMainOnLeave(kit::SaveQuestion::Outcome outcome) override;
  void tellMainBeforeReports(kit::SaveQuestion::Outcome outcome) override;
  void tellMainDeleted() override;
  void tellMainDeletedHere();
  // The main window rebuilds its week and shows the day, with the row of
  // the TaskNo when it is above 0.
  void showInMain(const Value& date, double taskNo);
  Value dateShown() const;

  Value notedDate_;  // the Date field as the user left it
};

}  // namespace almanor::diary
