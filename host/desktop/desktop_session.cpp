/*
 * Ties the form engine to its windows in both directions. User gestures go in through perform(),
 * one at a time; the engine calls back to open and close windows, show boxes and report changes.
 * Change notices queue a resync(), which copies the engine's state into the windows, raises the
 * active one if it changed, and checks whether the last form has closed. Once quiet_ is set, the
 * message boxes and file choosers here stay shut.
 */
#include "host/desktop/desktop_session.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <iostream>

#include "host/desktop/desktop_settings.h"
#include "host/desktop/file_chooser.h"
#include "host/desktop/folder_window.h"
#include "host/desktop/form_window.h"
#include "host/desktop/object_view.h"
#include "host/desktop/window_arranger.h"
#include "host/table/table_space.h"

namespace almanor::desktop {
namespace {
// How long after a box has closed the window manager's hand-back of the
// focus may come.
constexpr int kBoxHandBackMs = 500;
}  // namespace

// deleteLater() needs the event loop to run again, so windows still waiting for it are deleted
// here; those already gone read as null.
DesktopSession::Closed::~Closed() {
  for (const auto& window : windows) delete window.data();
}

DesktopSession::DesktopSession(table::TableSpace& tables, const Clock& clock,
                               form::FormModules& modules, form::ProgramCommands commands)
    : engine_(tables, clock, modules, *this, std::move(commands)),
      gestures_(engine_),
      reports_(tables, clock) {}

DesktopSession::~DesktopSession() = default;

Result<form::FormHandle> DesktopSession::open(std::string_view file,
                                              const form::OpenOptions& options) {
  auto opened = engine_.open(file, options);
  resync();
  return opened;
}

// A gesture turned away is dropped, not queued, so a caller that needs it to happen must check
// first, as closeWithoutAsking() does.
void DesktopSession::perform(const std::function<Status(form::Gestures&)>& gesture) {
  // One gesture at a time: while one waits in a message box, whatever Qt
  // delivers meanwhile (a queued command, an activation) is no new gesture.
  if (syncing() || performing_) return;
  ++performing_;
  // A gesture that cannot run (a hidden window, an object not shown) changes
  // nothing; the windows show the engine as it is either way.
  (void)gesture(gestures_);
  --performing_;
  resync();
}

void DesktopSession::closeMainWindow() {
  const std::vector<form::Form*> forms = engine_.forms();
  if (forms.empty()) return;
  form::Form& main = *forms.front();
  perform([&main](form::Gestures& g) { return g.command(main, form::MenuControlClose); });
}

void DesktopSession::closeWithoutAsking() {
  // Set before anything closes, so that questions raised by closing are answered Yes and messages
  // go to the terminal.
  quiet_ = true;
  // A box waiting for the user goes first; the gesture it belongs to ends.
  if (QWidget* box = QApplication::activeModalWidget()) box->close();
  // Closing the box merely ends its exec(); the gesture beneath is still on the stack and
  // perform() would drop the close. Each retry runs from the event loop and closes one more box,
  // until the gesture has returned.
  if (syncing() || performing_) {
    QTimer::singleShot(0, &context_, [this] { closeWithoutAsking(); });
    return;
  }
  closeMainWindow();
  // A form still open kept a change the tables refused: it goes unstored.
  if (!engine_.forms().empty()) endNow();
}

// With asking, a Cancel that leaves a form open gives false, as does a close dropped because a
// gesture is running. Without asking the answer is true at once, even if the close itself still
// waits for a gesture to end.
bool DesktopSession::closeForLogout(bool mayAsk) {
  if (!mayAsk) {
    closeWithoutAsking();
    return true;
  }
  closeMainWindow();
  return engine_.forms().empty();
}

void DesktopSession::bringToFront() {
  if (QWidget* box = QApplication::activeModalWidget()) {
    box->raise();
    box->activateWindow();
    return;
  }
  const std::vector<form::Form*> forms = engine_.forms();
  if (forms.empty()) return;
  form::Form& main = *forms.front();
  perform([&main](form::Gestures& g) {
    const form::WindowState& state = main.window();
    if (!state.minimized) return g.activate(main);
    // A minimized window comes back as it was: maximized if that flag is still set, else restored.
    return g.command(main, state.maximized ? form::MenuControlMaximize : form::MenuControlRestore);
  });
  // resync() raises a window just when the active form changes, so a main form that was active
  // already needs this.
  if (FormWindow* window = windowOf(main); window && window->isVisible()) {
    window->raise();
    window->activateWindow();
  }
}

void DesktopSession::resync() {
  if (delayed_) return;
  // While this is up perform() turns gestures away, so signals that widgets send as they are
  // filled do not reach the engine as input.
  ++syncing_;
  for (const auto& [id, window] : windows_) window->syncWindow();
  for (const auto& [id, window] : windows_) window->syncContent();
  --syncing_;
  const form::Form* active = engine_.active();
  // Raising at each sync would keep taking the focus back. If form 3 gives way to form 5, the next
  // sync raises 5 and later ones leave it alone; 0 stands for no active form.
  if (const std::uint64_t id = active ? active->id() : 0; id != frontId_) {
    frontId_ = id;
    raiseActive();
  }
  checkLastClosed();
}

void DesktopSession::raiseActive() {
  const form::Form* active = engine_.active();
  FormWindow* window = active ? windowOf(*active) : nullptr;
  if (!window || !window->isVisible()) return;
  window->raise();
  window->activateWindow();
}

void DesktopSession::scheduleResync() {
  if (resyncDue_) return;
  resyncDue_ = true;
  QTimer::singleShot(0, &context_, [this] {
    // Cleared first, so a change reported during the resync queues another one, while changes
    // before it share this one.
    resyncDue_ = false;
    resync();
  });
}

void DesktopSession::checkLastClosed() {
  if (engine_.forms().empty()) endNow();
}

void DesktopSession::endNow() {
  if (!lastClosed_) return;
  // Taken out before the call, so a second way to the end, such as the timer from formClosing(),
  // finds nothing to run.
  auto done = std::move(lastClosed_);
  lastClosed_ = nullptr;
  done();
}

FormWindow* DesktopSession::windowOf(const form::Form& form) const {
  const auto it = windows_.find(form.id());
  return it == windows_.end() ? nullptr : it->second;
}

std::vector<FormWindow*> DesktopSession::windows() const {
  std::vector<FormWindow*> all;
  for (const auto& [id, window] : windows_) all.push_back(window);
  return all;
}

// The parent for boxes: the active form's window, or while that is not visible whatever Qt has
// active, which may be null.
QWidget* DesktopSession::activeWindow() const {
  if (const form::Form* active = engine_.active())
    if (FormWindow* window = windowOf(*active); window && window->isVisible()) return window;
  return QApplication::activeWindow();
}

// Message boxes: modal, with the engine's caption, text and buttons. The
// windows show the engine's state first, as the user sees it while deciding.

namespace {
void tellTerminal(std::string_view caption, std::string_view text) {
  std::cerr << "almanor: " << caption << ": " << text << '\n';
}
}  // namespace

int DesktopSession::askInBox(QMessageBox& box) {
  box.setObjectName(QStringLiteral("MessageBox"));
  const int answer = box.exec();
  boxClosed();
  return answer;
}

void DesktopSession::boxClosed() {
  boxHandBack_ = true;
  QTimer::singleShot(kBoxHandBackMs, &context_, [this] { boxHandBack_ = false; });
}

// Reading clears the mark, so one closed box accounts for one hand-back at most, and none after
// kBoxHandBackMs.
bool DesktopSession::takeBoxHandBack() {
  const bool due = boxHandBack_;
  boxHandBack_ = false;
  return due;
}

// A session closing without asking chooses nothing.
std::vector<std::filesystem::path> DesktopSession::chooseFilesToOpen(
    std::string_view caption, const std::vector<std::string>& filters) {
  if (quiet_) return {};
  resync();
  auto chosen = desktop::chooseFilesToOpen(activeWindow(), caption, filters);
  boxClosed();
  return chosen;
}

std::optional<std::filesystem::path> DesktopSession::chooseFileToSave(
    std::string_view caption, std::string_view suggested, const std::vector<std::string>& filters) {
  if (quiet_) return std::nullopt;
  resync();
  auto chosen = desktop::chooseFileToSave(activeWindow(), caption, suggested, filters);
  boxClosed();
  return chosen;
}

void DesktopSession::msgStop(std::string_view caption, std::string_view text) {
  if (quiet_) return tellTerminal(caption, text);
  resync();
  QMessageBox box(QMessageBox::Critical, toQt(caption), toQt(text), QMessageBox::Ok,
                  activeWindow());
  askInBox(box);
}

void DesktopSession::msgInfo(std::string_view caption, std::string_view text) {
  if (quiet_) return tellTerminal(caption, text);
  resync();
  QMessageBox box(QMessageBox::Information, toQt(caption), toQt(text), QMessageBox::Ok,
                  activeWindow());
  askInBox(box);
}

form::Answer DesktopSession::msgYesNoCancel(std::string_view caption, std::string_view text) {
  if (quiet_) return form::Answer::Yes;  // keep what can be kept
  resync();
  QMessageBox box(QMessageBox::Question, toQt(caption), toQt(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, activeWindow());
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (askInBox(box)) {
    case QMessageBox::Yes:
      return form::Answer::Yes;
    case QMessageBox::No:
      return form::Answer::No;
    default:
      return form::Answer::Cancel;
  }
}

void DesktopSession::message(std::string_view text) {
  status_ = std::string(text);
  for (const auto& [id, window] : windows_) window->showStatus(toQt(status_));
}

void DesktopSession::formOpened(form::Form& form) {
  auto* window = new FormWindow(*this, form);
  windows_[form.id()] = window;
  window->showStatus(toQt(status_));
  scheduleResync();
}

void DesktopSession::formClosing(form::Form& form) {
  const auto it = windows_.find(form.id());
  if (it == windows_.end()) return;
  FormWindow* window = it->second;
  // Out of the map first, so no resync reaches a window whose form is going.
  windows_.erase(it);
  window->detach();
  closed_.windows.emplace_back(window);
  // Not deleted at once, since the close may come from one of this window's own event handlers.
  window->deleteLater();
  // The engine may still list the form during this call, so the check for the last one runs
  // afterwards.
  QTimer::singleShot(0, &context_, [this] { checkLastClosed(); });
}

void DesktopSession::windowChanged(form::Form&) {
  scheduleResync();
}

void DesktopSession::contentChanged(form::Form&) {
  scheduleResync();
}

void DesktopSession::screenUpdatesDelayed(bool delayed) {
  delayed_ = delayed;
  for (const auto& [id, window] : windows_) window->setUpdatesEnabled(!delayed);
  if (!delayed) resync();
}

void DesktopSession::arrange(form::Arrangement arrangement) {
  std::vector<QWidget*> shown;
  for (const auto& [id, window] : windows_)
    if (window->isVisible() && !window->form().window().dialog) shown.push_back(window);
  arrangeWindows(shown, arrangement);
}

void DesktopSession::showFolder() {
  // Made at first use and kept, so each later call refreshes and raises the same window.
  if (!folder_) folder_ = std::make_unique<FolderWindow>(engine_.tables().directory());
  folder_->refresh();
  folder_->show();
  folder_->raise();
  folder_->activateWindow();
}

Status DesktopSession::viewReport(const form::ReportRequest& request) {
  Result<ReportWindow*> shown = reports_.view(request);
  if (!shown) return shown.error();
  return {};
}

Status DesktopSession::printReport(const form::ReportRequest& request) {
  return reports_.print(request);
}

std::optional<std::string> DesktopSession::kept(std::string_view key) const {
  return keptChoice(key);
}

void DesktopSession::keep(std::string_view key, std::string_view value) {
  keepChoice(key, value);
}

}  // namespace almanor::desktop
