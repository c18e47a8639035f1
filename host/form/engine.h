#pragma once
// The form engine: the open forms, the active window, the raising and
// dispatch of events, the queue of posted actions, and what forms ask of the
// window system. One thread; one event at a time.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/clock.h"
#include "host/core/result.h"
#include "host/form/event.h"
#include "host/form/form.h"
#include "host/form/form_handle.h"
#include "host/form/form_modules.h"
#include "host/form/program_commands.h"
#include "host/form/user_interface.h"

namespace almanor::table {
class TableSpace;
}

namespace almanor::form {

class Engine {
 public:
  // Marks an entry into the engine (a gesture, a call, a handler chain).
  // When the outermost one ends, the posted actions run, closed forms are
  // destroyed and the window system hears of the changes.
  class Busy {
   public:
    explicit Busy(Engine& engine) : engine_(engine) {
      if (engine_.depth_++ == 0) ++engine_.entry_;
    }
    ~Busy() {
      if (--engine_.depth_ == 0) engine_.settle();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    Engine& engine_;
  };

  // `commands` are what the program offers the forms beyond the engine.
  Engine(table::TableSpace& tables, const Clock& clock, FormModules& modules, UserInterface& ui,
         ProgramCommands commands = {});
  ~Engine();  // closes every form still open, without asking
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  table::TableSpace& tables() const { return tables_; }
  const Clock& clock() const { return clock_; }
  UserInterface& ui() const { return ui_; }
  const ProgramCommands& programCommands() const { return commands_; }

  // Opens a form by module file name and runs its open event: a form whose
  // open refused or closed it is not open. The error names the file.
  Result<FormHandle> open(std::string_view file, const OpenOptions& options = {});
  // The open form whose window bears this title (the first opened).
  std::optional<FormHandle> attach(std::string_view title);
  Form* find(std::uint64_t formId) const;  // open forms only
  bool isOpen(const Form& form) const;
  // Open forms in the order they opened.
  std::vector<Form*> forms() const;
  std::vector<std::string> enumFormNames() const;  // their titles
  std::size_t countOf(std::string_view title) const;

  // The active window: one at a time. Activation raises removeFocus on the
  // one that loses it and setFocus on the one that gains it.
  Form* active() const;
  // Activates a form, showing it if it was hidden.
  void activate(Form& form);
  // The next (step 1) or previous (step -1) visible open form after `form`.
  void activateNeighbour(Form& form, int step);
  void show(Form& form);
  // Hides a form; an active one hands the activation to the window that was
  // active before it.
  void hide(Form& form);
  // Raises DataUnlockRecord for a locked record (refused: the form stays
  // open), then the form's close event (refused with CanNotDepart: the form
  // stays open); then the form leaves the open forms.
  bool close(Form& form);

  // Raising events (forms and gestures use these). Each returns true when
  // the request was carried out (not refused).
  bool raise(Form& form, Event& event);
  bool raiseAction(Form& form, Action action, FormObject* target = nullptr);
  bool raiseMenu(Form& form, int id);
  void postAction(Form& form, Action action);
  // Runs the posted actions once no handler is running.
  void runPosted();

  // Custom method call by form id; see FormHandle::call.
  Result<Value> call(std::uint64_t formId, std::string_view method, const std::vector<Value>& args);

  // Counts the outermost entries: what happens within one gesture or call
  // shares one number.
  std::uint64_t entry() const { return entry_; }

  // Shows the name faults the form met since the last report in one "Error"
  // box (the form's lookups record them, see Form::obj); true when there
  // were any.
  bool reportNameFaults(Form& form);

  // Told after every change the window system should mirror; the window
  // system hears of it once the outermost entry has ended.
  void changed(Form& form);

 private:
  Status openObjects(Form& form);
  void remove(Form& form);
  void settle();

  struct Posted {
    std::uint64_t formId;
    Action action;
  };
  table::TableSpace& tables_;
  const Clock& clock_;
  FormModules& modules_;
  UserInterface& ui_;
  ProgramCommands commands_;
  std::vector<std::unique_ptr<Form>> forms_;
  std::vector<std::unique_ptr<Form>> closed_;  // destroyed once no handler runs
  std::uint64_t nextId_ = 1;
  std::uint64_t activeId_ = 0;
  std::vector<std::uint64_t> recent_;     // most recently active first
  std::vector<std::uint64_t> announced_;  // forms the window system heard open
  std::vector<std::uint64_t> closing_;    // forms whose close is running
  int depth_ = 0;
  std::uint64_t entry_ = 0;
  bool settling_ = false;
  std::deque<Posted> posted_;
};

}  // namespace almanor::form
