#include "host/report/page_painter.h"

#include <QPen>
#include <QRect>
#include <QString>

namespace almanor::report {
namespace {

QRect rectOf(const Rect& r) {
  return QRect(r.x, r.y, r.width, r.height);
}

Qt::Alignment alignmentOf(Align align) {
  switch (align) {
    case Align::Center:
      return Qt::AlignHCenter;
    case Align::Right:
      return Qt::AlignRight;
    case Align::Left:
      break;
  }
  return Qt::AlignLeft;
}

}  // namespace

void PagePainter::paint(QPainter& painter, const Page& page) const {
  for (const auto& e : page.elements) {
    switch (e.kind) {
      case ElementKind::Text:
        text(painter, e);
        break;
      case ElementKind::RichText:
        richText(painter, e);
        break;
      case ElementKind::Line:
        painter.setPen(QPen(Qt::black, e.pen));
        painter.drawLine(e.box.x, e.box.y, e.box.right(), e.box.bottom());
        break;
      case ElementKind::Box:
        painter.setPen(QPen(Qt::black, e.pen));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rectOf(e.box));
        break;
    }
  }
}

void PagePainter::text(QPainter& painter, const PageElement& e) const {
  painter.setPen(Qt::black);
  painter.setFont(RichTextDevice::font(e.font));
  painter.drawText(rectOf(e.box),
                   static_cast<int>(alignmentOf(e.align) | Qt::AlignTop | Qt::TextSingleLine),
                   QString::fromStdString(e.text));
}

void PagePainter::richText(QPainter& painter, const PageElement& e) const {
  const auto doc = device_.document(e.text, e.box.width, e.font);
  painter.save();
  painter.translate(e.box.x, e.box.y - e.offset);
  doc->drawContents(&painter, QRectF(0, e.offset, e.box.width, e.box.height));
  painter.restore();
}

}  // namespace almanor::report
