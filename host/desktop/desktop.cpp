/*
 * Runs the desktop program from display check to exit code: it sets up the Qt application, the
 * session and the hooks for logout and termination, then opens the first form and enters the event
 * loop. The session tells its end through a callback that sets a flag and quits the loop. The
 * result is 2 without a display, 1 when the form does not open, otherwise 0 or what the loop
 * returns.
 */
#include "host/desktop/desktop.h"

#include <QApplication>
#include <QIcon>
#include <QSessionManager>
#include <iostream>
#include <optional>

#include "host/desktop/desktop_session.h"
#include "host/desktop/display_check.h"
#include "host/desktop/hand_over.h"
#include "host/desktop/screenshot_taker.h"
#include "host/desktop/start_failure.h"
#include "host/desktop/termination_signals.h"

namespace almanor::desktop {

namespace {
// How long start-up may take to settle before the pictures are taken.
constexpr int kSettleMs = 1500;
}  // namespace

int run(int& argc, char** argv, table::TableSpace& tables, const Clock& clock,
        form::FormModules& modules, std::string_view formFile, std::string_view notice,
        form::ProgramCommands commands) {
  // Comes before QApplication, whose constructor ends the process when it finds no display to
  // connect to.
  if (auto missing = missingDisplay()) {
    std::cerr << *missing << '\n';
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Almanor"));
  // The desktop entry's name and icon, so the desktop matches the windows to it.
  QGuiApplication::setDesktopFileName(QStringLiteral(ALMANOR_APP_ID));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(ALMANOR_APP_ID),
                                               QIcon(QStringLiteral(":/application/almanor.svg"))));
  QApplication::setQuitOnLastWindowClosed(false);  // the engine says when the last form closed
  // Declared after app, so it is destroyed first: widgets must not outlive the QApplication.
  DesktopSession session(tables, clock, modules, std::move(commands));
  HandOverServer handOver(session);
  if (Status listening = handOver.listen(tables.directory()); !listening)
    std::cerr << "almanor: " << listening.error().message << '\n';
  // quit() has no effect before exec() has started, so a form that closes while it opens is
  // remembered here and ends run() below.
  bool done = false;
  session.onLastClosed([&done] {
    done = true;
    QApplication::quit();
  });
  // A logout asks as Close does; a termination signal closes without asking.
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                   [&session](QSessionManager& manager) {
                     // allowsInteraction() claims the right to ask the user, so release() must
                     // hand it back once the questions are over.
                     const bool mayAsk = manager.allowsInteraction();
                     const bool closed = session.closeForLogout(mayAsk);
                     if (mayAsk) manager.release();
                     if (!closed) manager.cancel();
                   });
  auto termination = TerminationSignals::watch([&session] { session.closeWithoutAsking(); });
  if (!termination) std::cerr << "almanor: " << termination.error().message << '\n';
  std::optional<ScreenshotTaker> screenshots;
  if (auto folder = screenshotFolder()) {
    screenshots.emplace(*folder);
    screenshots->watchBoxes();
  }
  form::OpenOptions options;
  options.maximized = true;
  auto opened = session.open(formFile, options);
  // Checked before done, since an open that leaves no form may have set done as well; the exit
  // code is then 1, not 0.
  if (!opened) {
    std::cerr << "almanor: " << opened.error().message << '\n';
    showStartFailure(argc, argv, opened.error().message);
    return 1;
  }
  if (done) return 0;
  if (!notice.empty()) session.message(notice);
  if (screenshots) screenshots->takeLater(session, kSettleMs);
  return QApplication::exec();
}

}  // namespace almanor::desktop
