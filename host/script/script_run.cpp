/*
 * Drives a script through the engine and keeps the tally. runLines splits each line, sends those
 * starting with "expect" to the checks and the others to the gestures, and then asks the window
 * system whether a box went unanswered. finish closes the windows and reports whatever was queued
 * but not used, and summary turns the counts into an exit status. Failures pass through failed,
 * which counts and prints them at once.
 */
#include "host/script/script_run.h"

#include <algorithm>
#include <ostream>

#include "host/script/line_tokenizer.h"

namespace almanor::script {

// Members are built in the order the class declares them, not in the order of this list. ui_ must
// stay ahead of engine_, and engine_ ahead of targets_, gestures_ and checks_, because the later
// ones are handed references to the earlier.
ScriptRun::ScriptRun(std::string scriptName, table::TableSpace& tables, const Clock& clock,
                     form::FormModules& modules, std::ostream& out, form::ProgramCommands commands)
    : scriptName_(std::move(scriptName)),
      out_(out),
      engine_(tables, clock, modules, ui_, std::move(commands)),
      targets_(engine_),
      gestures_(engine_, targets_, ui_),
      checks_(engine_, targets_, ui_, tables) {}

bool ScriptRun::runLines(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string where = std::to_string(i + 1);
    auto words = tokenizeLine(lines[i]);
    // A line that cannot be split counts as a failure, but the run goes on with the next one.
    if (!words) {
      failed(where, lines[i], {"a line of words", words.error().message});
      continue;
    }
    if (words->empty()) continue;
    // The word "expect" is dropped before the checks see the line, while a gesture keeps its first
    // word as the command name.
    const bool check = sameName(words->front(), "expect");
    const Outcome outcome =
        check ? checks_.run({words->begin() + 1, words->end()}) : gestures_.run(*words);
    // A gesture that works adds nothing to the count; only checks can pass, though both can fail.
    if (outcome) {
      failed(where, lines[i], *outcome);
    } else if (check) {
      ++passed_;
    }
    // Asked after every line that ran, so the problem is reported against the line that raised the
    // box. One line can thus count two failures: its own mismatch and the box.
    if (boxProblem(where, lines[i])) return false;
  }
  return true;
}

void ScriptRun::finish() {
  // The user closes the shown windows one by one, the first opened first;
  // closing one may close others (the main window closes its companions).
  std::vector<std::uint64_t> tried;
  // The list is fetched anew in each round, because closing one window may have removed others
  // from it.
  for (;;) {
    const auto open = engine_.forms();
    auto next = std::find_if(open.begin(), open.end(), [&](const form::Form* f) {
      return f->window().visible && std::find(tried.begin(), tried.end(), f->id()) == tried.end();
    });
    if (next == open.end()) break;
    form::Form& form = **next;
    // The id and the title are read before the close, since the form may not exist afterwards;
    // from then on only the id is used.
    const std::uint64_t id = form.id();
    const std::string line = "closing " + inQuotes(form.title());
    // Each window is tried once. Without this list, one that refuses to close would be picked
    // again for ever.
    tried.push_back(id);
    if (Outcome outcome = gestures_.close(form)) failed("end", line, *outcome);
    boxProblem("end", line);
    if (engine_.find(id)) failed("end", line, {"the window closed", "it stayed open"});
  }
  // A window nobody can see, left open once the shown ones closed.
  for (const form::Form* f : engine_.forms()) {
    if (f->window().visible) continue;
    failed("end", "closing " + inQuotes(f->title()),
           {"every window closed", "it is still open, hidden, after the shown windows closed"});
  }
  // An answer still queued means that a box the script counted on was not shown, which is a
  // failure too.
  for (const QueuedAnswer& answer : ui_.queuedAnswers()) {
    failed("end",
           "answer " + inQuotes(answer.caption) + " " +
               std::string(ScriptUserInterface::buttonName(answer.button)),
           {"a box " + inQuotes(answer.caption) + " to take the answer", "no such box shown"});
  }
  for (const auto& files : ui_.queuedFiles()) {
    std::string line = "file";
    for (const std::filesystem::path& file : files) line += " " + inQuotes(file.string());
    if (files.empty()) line += " cancel";
    failed("end", line, {"a file chooser to take the answer", "no file chooser shown"});
  }
}

int ScriptRun::summary() {
  out_ << passed_ << " passed, " << failed_ << " failed\n";
  return failed_ == 0 ? 0 : 1;
}

void ScriptRun::failed(const std::string& where, const std::string& line,
                       const Mismatch& mismatch) {
  ++failed_;
  out_ << scriptName_ << ":" << where << ": " << line << "\n"
       << "  expected: " << mismatch.expected << "\n"
       << "  seen:     " << mismatch.seen << std::endl;  // at once, should a form crash the run
}

bool ScriptRun::boxProblem(const std::string& where, const std::string& line) {
  auto problem = ui_.takeProblem();
  if (!problem) return false;
  failed(where, line, {"an answer queued for every box", *problem});
  return true;
}

}  // namespace almanor::script
