/*
 * Saves pictures of windows from timers in Qt's event loop. watchBoxes looks again and again for a
 * modal message box, saves it and closes it; takeLater saves the session's windows once and quits.
 * Both callbacks hold a plain pointer to this object, so it must live as long as the event loop
 * runs, and both need the QApplication to exist first.
 */
#include "host/desktop/screenshot_taker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <cstdlib>
#include <iostream>
#include <map>

#include "host/desktop/desktop_session.h"
#include "host/desktop/form_window.h"
#include "host/form/form.h"

namespace almanor::desktop {

namespace {
constexpr int kBoxCheckMs = 400;
}  // namespace

std::optional<std::filesystem::path> screenshotFolder() {
  const char* folder = std::getenv("ALMANOR_SCREENSHOT_DIR");
  if (!folder || !*folder) return std::nullopt;
  return std::filesystem::path(folder);
}

ScreenshotTaker::ScreenshotTaker(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::error_code error;
  // With the error code this does not throw; if the folder could not be made, save reports each
  // picture it fails to write.
  std::filesystem::create_directories(folder_, error);
}

void ScreenshotTaker::save(QWidget& widget, const std::string& name) const {
  const auto file = folder_ / (name + ".png");
  auto* window = dynamic_cast<FormWindow*>(&widget);
  const QPixmap picture = window ? window->picture() : widget.grab();
  if (picture.save(QString::fromStdString(file.string())))
    std::cout << "saved " << file.string() << '\n';
  else
    std::cerr << "almanor: could not save " << file.string() << '\n';
}

void ScreenshotTaker::watchBoxes() {
  // A message box runs its own event loop, in which this timer goes on firing; that is how a box
  // that blocks its caller still gets closed.
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, qApp, [this] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    save(*box, "box-" + std::to_string(++boxes_));
    std::cerr << "almanor: closed the box \"" << box->windowTitle().toStdString()
              << "\": " << box->text().toStdString() << '\n';
    if (QAbstractButton* escape = box->escapeButton())
      escape->click();
    else
      box->reject();
  });
  timer->start(kBoxCheckMs);
}

void ScreenshotTaker::takeLater(DesktopSession& session, int delayMs) {
  // The session is read only when the delay is up, so it must still exist then, and forms opened
  // in the meantime are included.
  QTimer::singleShot(delayMs, qApp, [this, &session] {
    // Forms opened more than once (each opener's date picker) get -2, -3 ...
    std::map<std::string, int> seen;
    for (FormWindow* window : session.windows()) {
      const std::string& name = window->form().formName();
      const int n = ++seen[name];
      save(*window, n == 1 ? name : name + "-" + std::to_string(n));
    }
    QApplication::quit();
  });
}

}  // namespace almanor::desktop
