/*
 * Draws a page's elements in their stored order, so later ones lie over earlier ones. paint()
 * chooses by kind: plain lines, rules and boxes go straight to the painter, while wrapped texts
 * are drawn through a document from the device, which also supplies the fonts.
 */
#include "host/report/page_painter.h"

#include <QPen>
#include <QRect>
#include <QString>

namespace almanor::report {
namespace {

QRect rectOf(const Rect& r) {
  return QRect(r.x, r.y, r.width, r.height);
}

}  // namespace

void PagePainter::paint(QPainter& painter, const Page& page) const {
  // A font given to the painter is looked up again for its device: it is
  // given only when a text's font differs from the one before on the page.
  const FontStyle* font = nullptr;
  for (const auto& e : page.elements) {
    switch (e.kind) {
      case ElementKind::Text:
        // The pointer refers into the page's own elements, which outlive the loop. wrapped()
        // restores the painter's state, so the font remembered here is still the one set.
        if (!font || *font != e.font) {
          painter.setFont(device_.fontOf(e.font));
          font = &e.font;
        }
        text(painter, e);
        break;
      case ElementKind::WrappedText:
        wrapped(painter, e, TextFormat::Plain);
        break;
      case ElementKind::RichText:
        wrapped(painter, e, TextFormat::Rich);
        break;
      case ElementKind::Line:
        painter.setPen(QPen(Qt::black, e.pen));
        painter.drawLine(e.box.x, e.box.y, e.box.right(), e.box.bottom());
        break;
      case ElementKind::Box:
        painter.setPen(QPen(Qt::black, e.pen));
        // Without a brush the box is only an outline, and what was drawn under it stays visible.
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rectOf(e.box));
        break;
    }
  }
}

void PagePainter::text(QPainter& painter, const PageElement& e) const {
  painter.setPen(Qt::black);
  painter.drawText(rectOf(e.box),
                   static_cast<int>(alignmentOf(e.align) | Qt::AlignTop | Qt::TextSingleLine),
                   QString::fromStdString(e.text));
}

void PagePainter::wrapped(QPainter& painter, const PageElement& e, TextFormat format) const {
  QTextDocument& doc = device_.document(e.text, format, e.box.width, e.font, e.align);
  painter.save();
  // With box.y 1000 and offset 600 the document's top moves to 400, so its part from 600 on lands
  // at 1000; the rectangle below clips the rest.
  painter.translate(e.box.x, e.box.y - e.offset);
  doc.drawContents(&painter, QRectF(0, e.offset, e.box.width, e.box.height));
  painter.restore();
}

}  // namespace almanor::report
