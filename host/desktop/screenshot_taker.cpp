#include "host/desktop/screenshot_taker.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <cstdlib>
#include <iostream>

#include "host/desktop/desktop_session.h"
#include "host/desktop/form_window.h"
#include "host/form/form.h"

namespace almanor::desktop {

std::optional<std::filesystem::path> screenshotFolder() {
  const char* folder = std::getenv("ALMANOR_SCREENSHOT_DIR");
  if (!folder || !*folder) return std::nullopt;
  return std::filesystem::path(folder);
}

void takeScreenshotsLater(DesktopSession& session, std::filesystem::path folder, int delayMs) {
  QTimer::singleShot(delayMs, qApp, [&session, folder = std::move(folder)] {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (FormWindow* window : session.windows()) {
      if (!window->isVisible()) continue;
      const auto file = folder / (window->form().formName() + ".png");
      if (window->grab().save(QString::fromStdString(file.string())))
        std::cout << "saved " << file.string() << '\n';
      else
        std::cerr << "almanor: could not save " << file.string() << '\n';
    }
    QApplication::quit();
  });
}

}  // namespace almanor::desktop
