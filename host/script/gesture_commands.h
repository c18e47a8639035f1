#pragma once
// The lines of a script that act as the user: start a form, click, press a
// key, type, choose, give a menu command, move the mouse over and off an
// object, activate a window; and the prepared answers to message boxes.

#include <functional>
#include <string>
#include <vector>

#include "host/form/gestures.h"
#include "host/script/script_command.h"

namespace almanor::form {
class Engine;
}

namespace almanor::script {

class ScriptTargets;
class ScriptUserInterface;

class GestureCommands {
 public:
  GestureCommands(form::Engine& engine, const ScriptTargets& targets, ScriptUserInterface& ui);

  Outcome run(const std::vector<std::string>& words);
  // The user closes the window (MenuControlClose), as at the end of a run.
  Outcome close(form::Form& form);

 private:
  Outcome start(const Args& a);
  Outcome click(const Args& a);
  Outcome command(const Args& a);
  Outcome answer(const Args& a) const;
  Outcome file(const Args& a) const;
  // Runs a gesture on an object named by TITLE and PATH.
  Outcome onObject(const Args& a, const std::function<Status(form::FormObject&)>& gesture);
  Outcome done(const Status& status) const;

  form::Engine& engine_;
  const ScriptTargets& targets_;
  ScriptUserInterface& ui_;
  form::Gestures gestures_;
  std::vector<Command> commands_;
};

}  // namespace almanor::script
