/*
 * Lays out the given windows in the available area of one screen, the one the first window is on.
 * arrangeWindows turns an empty list away, because the helpers read the first window and divide by
 * numbers made from the count. The order of the list decides who gets which place.
 */
#include "host/desktop/window_arranger.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace almanor::desktop {
namespace {

QRect screenArea(const std::vector<QWidget*>& windows) {
  QScreen* screen =
      windows.front()->screen() ? windows.front()->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void cascade(const std::vector<QWidget*>& windows, QRect area) {
  constexpr int kStep = 28;
  const int n = static_cast<int>(windows.size());
  // All windows get one size, so that the last ends at the area's edge: 4 windows in a width of
  // 1000 are 1000 - 28 * 3 = 916 wide, and the last starts at 84. With very many windows the
  // minimum size wins and the last ones reach past the area.
  const QSize size(std::max(200, area.width() - kStep * (n - 1)),
                   std::max(150, area.height() - kStep * (n - 1)));
  for (int i = 0; i < n; ++i) {
    QWidget* w = windows[static_cast<std::size_t>(i)];
    // Leaves the minimised or maximised state first, so that the geometry applies to a normal
    // window.
    w->showNormal();
    w->setGeometry(QRect(area.topLeft() + QPoint(kStep * i, kStep * i), size));
  }
}

void tile(const std::vector<QWidget*>& windows, QRect area) {
  const int n = static_cast<int>(windows.size());
  // 5 windows give 3 columns and (5 + 2) / 3 = 2 rows, with the sixth place left empty; window 4
  // goes to column 1, row 1, counted from 0.
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const int rows = (n + columns - 1) / columns;
  const int w = area.width() / columns;
  const int h = area.height() / rows;
  for (int i = 0; i < n; ++i) {
    QWidget* window = windows[static_cast<std::size_t>(i)];
    window->showNormal();
    window->setGeometry(area.x() + (i % columns) * w, area.y() + (i / columns) * h, w, h);
  }
}

void arrangeIcons(const std::vector<QWidget*>& windows, QRect area) {
  constexpr int kIconWidth = 160;
  int x = area.x();
  for (QWidget* w : windows) {
    // Windows that are not minimised stay where they are and take no place in the row.
    if (!w->isMinimized()) continue;
    w->move(x, area.bottom() - 40);
    x += kIconWidth;
  }
}

}  // namespace

void arrangeWindows(const std::vector<QWidget*>& windows, form::Arrangement arrangement) {
  if (windows.empty()) return;
  const QRect area = screenArea(windows);
  switch (arrangement) {
    case form::Arrangement::Cascade:
      cascade(windows, area);
      break;
    case form::Arrangement::Tile:
      tile(windows, area);
      break;
    case form::Arrangement::ArrangeIcons:
      arrangeIcons(windows, area);
      break;
  }
}

}  // namespace almanor::desktop
