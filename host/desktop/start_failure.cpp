#include "host/desktop/start_failure.h"

#include <QApplication>
#include <QMessageBox>
#include <memory>
#include <optional>

#include "host/desktop/display_check.h"
#include "host/desktop/screenshot_taker.h"

namespace almanor::desktop {

void showStartFailure(int& argc, char** argv, std::string_view message) {
  if (missingDisplay()) return;
  std::unique_ptr<QApplication> started;
  if (!QApplication::instance()) {
    started = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Almanor"));
  }
  // Taking pictures for the documentation, nobody is there to close the box
  // (a running desktop watches for boxes already).
  std::optional<ScreenshotTaker> screenshots;
  if (auto folder = screenshotFolder(); folder && started) {
    screenshots.emplace(*folder);
    screenshots->watchBoxes();
  }
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                  QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())),
                  QMessageBox::Ok);
  box.exec();
}

}  // namespace almanor::desktop
