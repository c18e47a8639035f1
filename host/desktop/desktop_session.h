#pragma once
// The desktop's side of the engine: it creates the engine, shows every open
// form as a window, asks the user in real message boxes, keeps the status
// line, and after every gesture shows the engine's state in every window.
// The engine decides everything; the windows mirror it.

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "host/core/clock.h"
#include "host/core/result.h"
#include "host/desktop/desktop_reports.h"
#include "host/form/engine.h"
#include "host/form/gestures.h"
#include "host/form/user_interface.h"

namespace almanor::desktop {

class FolderWindow;
class FormWindow;

class DesktopSession final : public form::UserInterface {
 public:
  DesktopSession(table::TableSpace& tables, const Clock& clock, form::FormModules& modules,
                 form::ProgramCommands commands = {});
  ~DesktopSession() override;
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  form::Engine& engine() { return engine_; }
  form::Gestures& gestures() { return gestures_; }

  // Opens a form as the user starts it (maximised unless the options say
  // otherwise) and shows it.
  Result<form::FormHandle> open(std::string_view file, const form::OpenOptions& options);
  // Runs once when the last form has closed.
  void onLastClosed(std::function<void()> done) { lastClosed_ = std::move(done); }
  // The user started the planner again: the first open form's window comes
  // to the front as the user would bring it (restored from an icon and
  // activated), or the message box that waits for an answer.
  void bringToFront();

  // The session ends as the main window's Close ends it, with no box: each
  // save question is answered Yes (a change the tables refuse is dropped
  // with its form) and each message goes to standard error. For a
  // termination signal, and a logout that may not ask.
  void closeWithoutAsking();
  // A session manager's logout: the same questions as the main window's
  // Close. False when the user cancelled and the session goes on.
  bool closeForLogout(bool mayAsk);

  // One gesture of the user, then every window shows the engine again.
  void perform(const std::function<Status(form::Gestures&)>& gesture);
  // Shows the engine's state in every window now.
  void resync();
  bool syncing() const { return syncing_ > 0; }

  // A message box just closed: the window manager hands the focus back to
  // the window the box stood over, which need not be the engine's active
  // one any more. True (once) while such a hand-back is due.
  bool takeBoxHandBack();
  // The engine's active window comes to the front: raised and activated.
  // Every change of the active window does this; a report or the folder
  // shown meanwhile stays in front until the active window changes again.
  void raiseActive();

  FormWindow* windowOf(const form::Form& form) const;
  std::vector<FormWindow*> windows() const;

  // MessageBoxes
  void msgStop(std::string_view caption, std::string_view text) override;
  void msgInfo(std::string_view caption, std::string_view text) override;
  form::Answer msgYesNoCancel(std::string_view caption, std::string_view text) override;
  std::vector<std::filesystem::path> chooseFilesToOpen(
      std::string_view caption, const std::vector<std::string>& filters) override;
  std::optional<std::filesystem::path> chooseFileToSave(
      std::string_view caption, std::string_view suggested,
      const std::vector<std::string>& filters) override;
  // StatusLine
  void message(std::string_view text) override;
  std::string current() const override { return status_; }
  // WindowSystem
  void formOpened(form::Form& form) override;
  void formClosing(form::Form& form) override;
  void windowChanged(form::Form& form) override;
  void contentChanged(form::Form& form) override;
  void screenUpdatesDelayed(bool delayed) override;
  void arrange(form::Arrangement arrangement) override;
  void showFolder() override;
  Status viewReport(const form::ReportRequest& request) override;
  Status printReport(const form::ReportRequest& request) override;
  std::optional<std::string> kept(std::string_view key) const override;
  void keep(std::string_view key, std::string_view value) override;
  DesktopReports& reports() { return reports_; }

 private:
  void scheduleResync();
  void checkLastClosed();
  void closeMainWindow();
  void endNow();
  QWidget* activeWindow() const;
  int askInBox(QMessageBox& box);
  // A box or a file dialog closed: the focus handed back is due.
  void boxClosed();

  // Windows of closed forms, deleted once Qt is done with them (or with the
  // session); declared first so that they outlive the engine's last word.
  struct Closed {
    std::vector<QPointer<FormWindow>> windows;
    ~Closed();
  };
  QObject context_;  // ends the timers of this session with it
  Closed closed_;
  std::map<std::uint64_t, FormWindow*> windows_;
  std::unique_ptr<FolderWindow> folder_;
  std::string status_;
  std::function<void()> lastClosed_;
  int syncing_ = 0;
  int performing_ = 0;
  bool delayed_ = false;
  bool resyncDue_ = false;
  bool boxHandBack_ = false;
  bool quiet_ = false;         // closing without asking
  std::uint64_t frontId_ = 0;  // the active form last brought to the front
  form::Engine engine_;
  form::Gestures gestures_;
  DesktopReports reports_;
};

}  // namespace almanor::desktop
