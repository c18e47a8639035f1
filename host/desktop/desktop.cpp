#include "host/desktop/desktop.h"

#include <QApplication>
#include <iostream>

#include "host/desktop/desktop_session.h"
#include "host/desktop/display_check.h"
#include "host/desktop/screenshot_taker.h"

namespace almanor::desktop {

int run(int& argc, char** argv, table::TableSpace& tables, const Clock& clock,
        form::FormModules& modules, std::string_view formFile) {
  if (auto missing = missingDisplay()) {
    std::cerr << *missing << '\n';
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Almanor"));
  QApplication::setQuitOnLastWindowClosed(false);  // the engine says when the last form closed
  DesktopSession session(tables, clock, modules);
  bool done = false;
  session.onLastClosed([&done] {
    done = true;
    QApplication::quit();
  });
  form::OpenOptions options;
  options.maximized = true;
  auto opened = session.open(formFile, options);
  if (!opened) {
    std::cerr << "almanor: " << opened.error().message << '\n';
    return 1;
  }
  if (done) return 0;
  if (auto folder = screenshotFolder()) takeScreenshotsLater(session, *folder, 1500);
  return QApplication::exec();
}

}  // namespace almanor::desktop
