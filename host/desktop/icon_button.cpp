/*
 * Paints a tool button in one of two ways. With caption_ set, Qt's own painting does it all;
 * otherwise the style draws a bare face and the icon goes on top, in the largest centred square
 * that fits the icon area.
 */
#include "host/desktop/icon_button.h"

#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace almanor::desktop {

void IconButton::paintEvent(QPaintEvent* event) {
  if (caption_) {
    QToolButton::paintEvent(event);
    return;
  }
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  // Emptied so that the style does not draw the icon and text itself, under the icon painted
  // below.
  option.icon = QIcon();
  option.text.clear();
  painter.drawComplexControl(QStyle::CC_ToolButton, option);
  const QRect area = iconArea_.isValid() ? iconArea_ : rect().adjusted(3, 3, -3, -3);
  const int side = std::min(area.width(), area.height());
  if (side <= 0 || icon().isNull()) return;
  // An area 60 wide and 40 high at 0,0 gives a side of 40 and a square at 10,0.
  const QRect square(area.x() + (area.width() - side) / 2, area.y() + (area.height() - side) / 2,
                     side, side);
  // Theme icons come in fixed sizes: the nearest is drawn to fill the square.
  const QPixmap pixmap = icon().pixmap(square.size(), devicePixelRatioF(),
                                       isEnabled() ? QIcon::Normal : QIcon::Disabled);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(square, pixmap);
}

}  // namespace almanor::desktop
