#pragma once
// What the engine asks of the window system: message boxes, the status line,
// file choosers, and word of windows opening, closing and changing. The desktop implements
// it with real windows; the script driver with prepared answers.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/result.h"
#include "host/form/report_request.h"

namespace almanor::form {

class Form;

// The button that closed a message box.
enum class Answer { Yes, No, Cancel, Ok };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual void msgStop(std::string_view caption, std::string_view text) = 0;
  virtual void msgInfo(std::string_view caption, std::string_view text) = 0;
  // Yes, No or Cancel.
  virtual Answer msgYesNoCancel(std::string_view caption, std::string_view text) = 0;
};

class StatusLine {
 public:
  virtual ~StatusLine() = default;
  virtual void message(std::string_view text) = 0;  // "" clears
  virtual std::string current() const = 0;
};

// Asks the user for files. Filters are as file choosers show them,
// "iCalendar files (*.ics)", the first chosen at the start. Nothing chosen
// (the chooser cancelled) gives nothing; so does a window system that has
// no chooser.
class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // Files to read, one or several.
  virtual std::vector<std::filesystem::path> chooseFilesToOpen(
      std::string_view /*caption*/, const std::vector<std::string>& /*filters*/) {
    return {};
  }
  // A file to write, `suggested` the name it offers first.
  virtual std::optional<std::filesystem::path> chooseFileToSave(
      std::string_view /*caption*/, std::string_view /*suggested*/,
      const std::vector<std::string>& /*filters*/) {
    return std::nullopt;
  }
};

enum class Arrangement { Cascade, Tile, ArrangeIcons };

// Told of changes so that a window system can mirror the engine. Every
// method has a do-nothing default.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  virtual void formOpened(Form&) {}
  virtual void formClosing(Form&) {}
  virtual void windowChanged(Form&) {}   // visibility, size state, activation, title
  virtual void contentChanged(Form&) {}  // values, records, properties, focus
  virtual void screenUpdatesDelayed(bool /*delayed*/) {}
  virtual void arrange(Arrangement) {}
  virtual void showFolder() {}  // the folder command's default
  // A report on screen, in a window of its own shown maximised, or on the
  // printer. A failure (no layout, a table that does not open) comes back
  // for the form to report.
  virtual Status viewReport(const ReportRequest&) { return fail(kNoReportViewer); }
  virtual Status printReport(const ReportRequest&) { return fail(kNoReportViewer); }
  static constexpr const char* kNoReportViewer = "No report viewer";
  // What forms keep from one run of the program to the next, by key: the
  // desktop keeps it in the user's settings; nothing is kept by default.
  virtual std::optional<std::string> kept(std::string_view /*key*/) const { return std::nullopt; }
  virtual void keep(std::string_view /*key*/, std::string_view /*value*/) {}
};

class UserInterface : public MessageBoxes,
                      public StatusLine,
                      public FileChooser,
                      public WindowSystem {};

}  // namespace almanor::form
