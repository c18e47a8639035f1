#pragma once
// CHORE_Form, the to-do form ("To Do"): the window that keeps the to-do
// items of CHORE.DB. Built like the appointment form; its items have no date
// of their own, and an item saved with a finish date is ranked "___ ".

#include "planner/kit/task_form.h"

namespace almanor::chore {

class ChoreForm : public kit::TaskForm {
 public:
  explicit ChoreForm(form::Engine& engine);
  std::vector<std::string> objectsUsed() const override;

  // Custom methods beyond the shared ones.
  void AddRecord();

 private:
  // chore_design.cpp
  void buildDesign();
  void registerHandlers();

  // chore_form.cpp: the finished mark and the calls into the main window.
  void markFinished();
  void syncMain(double taskNo) override;
  void tellMainOnLeave(kit::SaveQuestion::Outcome outcome) override;
  void tellMainBeforeReports(kit::SaveQuestion::Outcome outcome) override;
};

}  // namespace almanor::chore
