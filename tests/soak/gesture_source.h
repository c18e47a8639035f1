#pragma once
// The soak's user: from a seed, one gesture after another, chosen among what
// the windows offer as they stand (the shown windows and objects), written
// as lines of the script language. Before each gesture it queues an answer
// for every kind of box that has none left, so that every box a gesture
// brings up finds one, as the script driver requires.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/soak/random.h"

namespace almanor::form {
class Engine;
class Form;
class FormObject;
}  // namespace almanor::form
namespace almanor::script {
class ScriptUserInterface;
struct ShownBox;
}  // namespace almanor::script
namespace almanor::table {
class TableSpace;
}

namespace almanor::soak {

class GestureSource {
 public:
  explicit GestureSource(std::uint64_t seed);

  // The answers to queue before the next gesture: one for each caption that
  // has none queued.
  std::vector<std::string> answers(const script::ScriptUserInterface& ui);
  // The next gesture. `tables`: the data folder through tables of the
  // soak's own, so that choosing reads nothing through the run's tables.
  std::string gesture(form::Engine& engine, table::TableSpace& tables);
  // A box shown with a caption not known before: from now on it gets answers
  // of its kind.
  void learn(const script::ShownBox& box);
  bool knows(const std::string& caption) const { return questions_.count(caption) != 0; }

 private:
  std::string onWindow(form::Form& window, form::Engine& engine);
  std::string click(form::Form& window, form::FormObject& object);
  std::vector<std::string> listItems(const form::FormObject& field);
  std::string key(form::Form& window, form::FormObject& field);
  std::string choose(form::Form& window, form::FormObject& object);
  std::string command(form::Form& window, form::Engine& engine);
  std::string start();

  // A gesture to come back to: the second click, the key after typing.
  struct Remembered {
    std::string title;
    std::string path;
    std::string line;  // the click line, or "TITLE PATH" of the field typed into
  };
  // Whether the object is still there to be reached.
  static bool reachable(form::Engine& engine, const Remembered& remembered);

  Random random_;
  std::map<std::string, bool> questions_;  // caption -> asked as a question
  Remembered lastClick_;
  Remembered typedInto_;
  table::TableSpace* tables_ = nullptr;  // during gesture()
};

// A word of a line, quoted as the script language reads it.
std::string quoted(const std::string& word);

}  // namespace almanor::soak
