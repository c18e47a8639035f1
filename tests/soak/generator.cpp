#include "tests/soak/generator.h"

#include <map>
#include <ostream>

#include "host/form/engine.h"
#include "host/form/form.h"
#include "host/form/form_object.h"
#include "host/script/script_user_interface.h"
#include "tests/soak/run_checks.h"
#include "tests/soak/seed_script.h"

namespace almanor::soak {
namespace {

// Boxes of the last gesture that found no answer (a caption never seen, or
// more boxes of one caption than answers queued) took the driver's safe
// answer; the answers are written before the gesture, so that the script
// replays the same. Returns the lines to insert, learning the captions.
std::vector<std::string> unansweredBoxes(GestureSource& source,
                                         const script::ScriptUserInterface& ui,
                                         std::size_t boxesBefore,
                                         const std::map<std::string, std::size_t>& queued) {
  std::vector<std::string> lines;
  std::map<std::string, std::size_t> seen;
  const auto& boxes = ui.boxes();
  for (std::size_t i = boxesBefore; i < boxes.size(); ++i) {
    const script::ShownBox& box = boxes[i];
    source.learn(box);
    const auto had = queued.find(box.caption);
    if (++seen[box.caption] > (had == queued.end() ? 0 : had->second))
      lines.push_back("answer " + quoted(box.caption) + " " +
                      std::string(script::ScriptUserInterface::buttonName(box.answer)));
  }
  return lines;
}

std::map<std::string, std::size_t> queuedByCaption(const script::ScriptUserInterface& ui) {
  std::map<std::string, std::size_t> counts;
  for (const auto& answer : ui.queuedAnswers()) ++counts[answer.caption];
  return counts;
}

// So many gestures in a row with the focus held in one field by a value it
// refused: the user is caught where the gestures cannot mend it.
constexpr std::size_t kStuck = 500;

}  // namespace

std::optional<Finding> Generator::seed() {
  if (!run_.setUp())
    return Finding{"", "", "the data folder cannot be set up: " + run_.setUp().error().message};
  for (const std::string& line : seedScript(settings_.emptyStart)) {
    record(line);
    run_.run(line);
  }
  if (std::string report = run_.takeReport(); !report.empty())
    return Finding{"", "", "the seed could not be entered:\n" + report};
  progress_.checkedLines = progress_.lines.size();
  return std::nullopt;
}

bool Generator::stuck() {
  const form::Form* active = run_.engine().active();
  const form::FormObject* focus = active ? active->focus() : nullptr;
  if (focus == nullptr || !focus->pendingText()) focus = nullptr;
  heldFor_ = focus != nullptr && focus == heldBy_ ? heldFor_ + 1 : 0;
  heldBy_ = focus;
  return heldFor_ == kStuck;
}

std::optional<Finding> Generator::step(const Wanted& wanted) {
  for (const std::string& answer : source_.answers(run_.ui())) {
    record(answer);
    run_.run(answer);
  }
  const auto queued = queuedByCaption(run_.ui());
  const std::size_t boxesBefore = run_.ui().boxes().size();
  const std::string line = source_.gesture(run_.engine(), run_.looker());
  // Written before it runs, since it may be the gesture that kills the run;
  // written again after the answers it turned out to need.
  const auto before = journal_.tellp();
  journal_ << line << std::endl;
  const bool answered = run_.run(line);
  const auto missing = unansweredBoxes(source_, run_.ui(), boxesBefore, queued);
  if (!missing.empty()) journal_.seekp(before);
  for (const std::string& answer : missing) record(answer);
  if (!missing.empty()) journal_ << line << std::endl;
  progress_.lines.push_back(line);
  ++progress_.gestures;
  if (!answered && missing.empty())
    return Finding{"", "", "a box took an answer that does not fit it, after: " + line};
  // A line that could not run is no fault of the planner; it is counted.
  const bool ran = run_.takeReport().empty();
  if (!ran) ++progress_.notRun;
  if (stuck())
    return Finding{"", "",
                   "the run is stuck: for " + std::to_string(kStuck) +
                       " gestures the focus has not left a field holding a refused "
                       "value, with the status line \"" +
                       run_.ui().current() + "\""};
  if (auto finding = windowsAfter(run_, line, ran, wanted)) return finding;
  const std::size_t done = progress_.gestures;
  if (done % settings_.batch != 0 && done != settings_.gestures) return std::nullopt;
  if (auto finding = dataAfter(run_, wanted)) return finding;
  progress_.checkedLines = progress_.lines.size();
  return std::nullopt;
}

const Progress& Generator::runUntilFinding(const Wanted& wanted, std::ostream& out) {
  progress_.finding.reset();
  while (progress_.gestures < settings_.gestures) {
    if ((progress_.finding = step(wanted))) break;
    if (progress_.gestures % 10000 == 0) {
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
      out << "  " << progress_.gestures << " gestures, " << static_cast<long>(seconds) << " s"
          << std::endl;
    }
  }
  return progress_;
}

}  // namespace almanor::soak
