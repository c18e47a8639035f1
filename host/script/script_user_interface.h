#pragma once
// The window system of a script run: message boxes answered from a queue of
// prepared answers and recorded in the order shown, and the status line.
// Every box needs a queued answer for its caption: a question one of Yes / No
// / Cancel, a stop or info box "OK". A box that finds no fitting answer is a
// problem that stops the run; so is a file chooser with no files queued.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/form/user_interface.h"

namespace almanor::script {

struct ShownBox {
  enum class Kind { Stop, Info, Question };
  Kind kind;
  std::string caption;
  std::string text;
  form::Answer answer;  // the button that closed it
};

// A report the forms ran: shown on screen or printed.
struct RunReport {
  enum class Kind { View, Print };
  Kind kind;
  form::ReportRequest request;
};

// Where a printed report goes besides the record of it: a writer the
// program hands in (a PDF file); a run without one only records it.
using ReportPrinter = std::function<Status(const form::ReportRequest&)>;

struct QueuedAnswer {
  std::string caption;
  form::Answer button;
};

class ScriptUserInterface final : public form::UserInterface {
 public:
  // A button as scripts name it: "Yes", "No", "Cancel" or "OK"; nothing
  // for any other text.
  static std::optional<form::Answer> button(std::string_view name);
  static std::string_view buttonName(form::Answer button);

  void queueAnswer(std::string caption, form::Answer button);
  const std::deque<QueuedAnswer>& queuedAnswers() const { return answers_; }

  // The boxes shown so far; the checks read them oldest first.
  const std::vector<ShownBox>& boxes() const { return boxes_; }
  const ShownBox* nextUnchecked() const;
  void markChecked() { ++checked_; }
  std::size_t uncheckedCount() const { return boxes_.size() - checked_; }

  // The first box since the last call that found no fitting answer, as a
  // sentence naming its caption and text.
  std::optional<std::string> takeProblem();

  // The next file chooser's answer: its files, nothing for a cancel. The
  // choosers take them in the order queued.
  void queueFiles(std::vector<std::filesystem::path> files);
  const std::deque<std::vector<std::filesystem::path>>& queuedFiles() const { return files_; }
  std::vector<std::filesystem::path> chooseFilesToOpen(
      std::string_view caption, const std::vector<std::string>& filters) override;
  std::optional<std::filesystem::path> chooseFileToSave(
      std::string_view caption, std::string_view suggested,
      const std::vector<std::string>& filters) override;

  void msgStop(std::string_view caption, std::string_view text) override;
  void msgInfo(std::string_view caption, std::string_view text) override;
  form::Answer msgYesNoCancel(std::string_view caption, std::string_view text) override;

  // The reports run so far, recorded as the boxes are; the checks read them
  // oldest first.
  const RunReport* nextUncheckedReport() const;
  void markReportChecked() { ++reportsChecked_; }
  std::size_t uncheckedReportCount() const { return reports_.size() - reportsChecked_; }
  Status viewReport(const form::ReportRequest& request) override;
  // Recorded, then handed to the printer when there is one; its failure is
  // the print's.
  Status printReport(const form::ReportRequest& request) override;
  void setPrinter(ReportPrinter printer) { printer_ = std::move(printer); }

  void message(std::string_view text) override { status_ = text; }
  std::string current() const override { return status_; }

  // What the forms keep, for as long as the run lasts.
  std::optional<std::string> kept(std::string_view key) const override;
  void keep(std::string_view key, std::string_view value) override;

 private:
  form::Answer show(ShownBox::Kind kind, std::string_view caption, std::string_view text);
  void problem(std::string description);
  // The queued files for a chooser; nothing, and a problem, when none are.
  std::optional<std::vector<std::filesystem::path>> takeFiles(std::string_view caption);

  std::deque<QueuedAnswer> answers_;
  std::deque<std::vector<std::filesystem::path>> files_;
  std::vector<ShownBox> boxes_;
  std::size_t checked_ = 0;
  std::vector<RunReport> reports_;
  std::size_t reportsChecked_ = 0;
  ReportPrinter printer_;
  std::optional<std::string> problem_;
  std::string status_;
  std::map<std::string, std::string, std::less<>> kept_;
};

}  // namespace almanor::script
