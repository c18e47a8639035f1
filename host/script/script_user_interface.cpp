/*
 * Stands in for the user at message boxes and file choosers. A script queues answers and files
 * beforehand; when a form opens a box, show looks up the answer by caption, records the box and
 * returns the button. File choosers take their entries strictly in turn instead. Anything that
 * cannot be answered leaves a problem, which the run collects with takeProblem after a step. Boxes
 * and reports are kept in lists that only grow, each with a counter marking how far the checks
 * have read.
 */
#include "host/script/script_user_interface.h"

#include <algorithm>
#include <array>

#include "host/script/script_command.h"

namespace almanor::script {
namespace {

struct ButtonName {
  form::Answer button;
  std::string_view name;
};
constexpr std::array<ButtonName, 4> kButtonNames{{{form::Answer::Yes, "Yes"},
                                                  {form::Answer::No, "No"},
                                                  {form::Answer::Cancel, "Cancel"},
                                                  {form::Answer::Ok, "OK"}}};

}  // namespace

// The match is exact, so "ok" or "yes" names no button.
std::optional<form::Answer> ScriptUserInterface::button(std::string_view name) {
  for (const ButtonName& b : kButtonNames)
    if (b.name == name) return b.button;
  return std::nullopt;
}

std::string_view ScriptUserInterface::buttonName(form::Answer button) {
  for (const ButtonName& b : kButtonNames)
    if (b.button == button) return b.name;
  return {};
}

void ScriptUserInterface::queueAnswer(std::string caption, form::Answer button) {
  answers_.push_back({std::move(caption), button});
}

void ScriptUserInterface::queueFiles(std::vector<std::filesystem::path> files) {
  files_.push_back(std::move(files));
}

// Nothing means that no entry was queued, which is a problem; an empty list is a queued cancel and
// is not.
std::optional<std::vector<std::filesystem::path>> ScriptUserInterface::takeFiles(
    std::string_view caption) {
  if (files_.empty()) {
    problem("the file chooser " + inQuotes(caption) + " found no file");
    return std::nullopt;
  }
  std::vector<std::filesystem::path> files = std::move(files_.front());
  files_.pop_front();
  return files;
}

// The form sees an empty list in both cases, a cancel and a missing entry; only the recorded
// problem tells them apart.
std::vector<std::filesystem::path> ScriptUserInterface::chooseFilesToOpen(
    std::string_view caption, const std::vector<std::string>& /*filters*/) {
  return takeFiles(caption).value_or(std::vector<std::filesystem::path>{});
}

std::optional<std::filesystem::path> ScriptUserInterface::chooseFileToSave(
    std::string_view caption, std::string_view /*suggested*/,
    const std::vector<std::string>& /*filters*/) {
  auto files = takeFiles(caption);
  if (!files || files->empty()) return std::nullopt;
  // The entry has already been taken from the queue here, so it is not reported a second time as
  // unused.
  if (files->size() > 1) {
    problem("the file chooser " + inQuotes(caption) + " saves one file, not " +
            std::to_string(files->size()));
    return std::nullopt;
  }
  return files->front();
}

// The pointer leads into the vector and holds only until the next box is shown, which may move the
// elements. The same goes for nextUncheckedReport.
const ShownBox* ScriptUserInterface::nextUnchecked() const {
  return checked_ < boxes_.size() ? &boxes_[checked_] : nullptr;
}

std::optional<std::string> ScriptUserInterface::takeProblem() {
  std::optional<std::string> taken = std::move(problem_);
  // Moving from an optional leaves it engaged with an emptied string, so without the reset the
  // next call would report a blank problem.
  problem_.reset();
  return taken;
}

void ScriptUserInterface::msgStop(std::string_view caption, std::string_view text) {
  show(ShownBox::Kind::Stop, caption, text);
}

void ScriptUserInterface::msgInfo(std::string_view caption, std::string_view text) {
  show(ShownBox::Kind::Info, caption, text);
}

form::Answer ScriptUserInterface::msgYesNoCancel(std::string_view caption, std::string_view text) {
  return show(ShownBox::Kind::Question, caption, text);
}

const RunReport* ScriptUserInterface::nextUncheckedReport() const {
  return reportsChecked_ < reports_.size() ? &reports_[reportsChecked_] : nullptr;
}

Status ScriptUserInterface::viewReport(const form::ReportRequest& request) {
  reports_.push_back({RunReport::Kind::View, request});
  return {};
}

Status ScriptUserInterface::printReport(const form::ReportRequest& request) {
  // Recorded before the printer runs, so a print that fails can still be checked.
  reports_.push_back({RunReport::Kind::Print, request});
  return printer_ ? printer_(request) : Status{};
}

form::Answer ScriptUserInterface::show(ShownBox::Kind kind, std::string_view caption,
                                       std::string_view text) {
  const bool question = kind == ShownBox::Kind::Question;
  // A box the run could not answer is closed the safe way: a question is
  // cancelled, anything else acknowledged.
  form::Answer answer = question ? form::Answer::Cancel : form::Answer::Ok;
  const std::string box = "the box " + inQuotes(caption) + " saying " + inQuotes(text);
  // The first queued answer with this caption is taken, wherever it stands. With answers queued
  // for A and then B, a box B takes the second and leaves the first for A.
  auto queued = std::find_if(answers_.begin(), answers_.end(),
                             [&](const QueuedAnswer& a) { return a.caption == caption; });
  if (queued == answers_.end()) {
    problem(box + " found no answer");
  } else {
    // A question takes Yes, No or Cancel but not OK; a stop or info box takes OK alone.
    const bool fits =
        question ? queued->button != form::Answer::Ok : queued->button == form::Answer::Ok;
    if (fits) {
      answer = queued->button;
    } else {
      problem(box + " has no button " + inQuotes(buttonName(queued->button)));
    }
    // Removed even when it did not fit, so the mistake is not reported again at the end as an
    // unused answer.
    answers_.erase(queued);
  }
  // The box is recorded even without a fitting answer, with the button that was used in its place.
  boxes_.push_back({kind, std::string(caption), std::string(text), answer});
  return answer;
}

std::optional<std::string> ScriptUserInterface::kept(std::string_view key) const {
  const auto found = kept_.find(key);
  if (found == kept_.end()) return std::nullopt;
  return found->second;
}

void ScriptUserInterface::keep(std::string_view key, std::string_view value) {
  kept_.insert_or_assign(std::string(key), std::string(value));
}

void ScriptUserInterface::problem(std::string description) {
  // The first problem is kept until it is taken. Later boxes in the same step may only follow from
  // it.
  if (!problem_) problem_ = std::move(description);
}

}  // namespace almanor::script
