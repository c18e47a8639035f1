/*
 * Draws one page of a report as a white sheet over the widget's full width. setPage keeps the page
 * number and asks for a repaint; sizeHint and paintEvent both take the height from heightForWidth.
 */
#include "host/desktop/report_page_view.h"

#include <QPainter>

#include "host/report/report_document.h"

namespace almanor::desktop {

ReportPageView::ReportPageView(const report::ReportDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
  setObjectName("ReportPage");
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ReportPageView::setPage(int page) {
  // Without pages the upper bound is max(0, -1) = 0, so the range stays valid; with 3 pages a
  // request for 5 gives 2.
  page_ = std::clamp(page, 0, std::max(0, document_.pageCount() - 1));
  update();
}

QSize ReportPageView::sizeHint() const {
  const int width = 800;
  return {width, heightForWidth(width)};
}

int ReportPageView::heightForWidth(int width) const {
  if (document_.pageWidth() <= 0) return width;
  // Dividing last keeps the proportion: width 800 for a page of 600 by 900 gives 1200.
  return static_cast<int>(static_cast<qint64>(width) * document_.pageHeight() /
                          document_.pageWidth());
}

void ReportPageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRectF sheet(0, 0, width(), heightForWidth(width()));
  painter.fillRect(rect(), palette().window());
  painter.fillRect(sheet, Qt::white);
  painter.setPen(Qt::gray);
  painter.drawRect(sheet.adjusted(0, 0, -1, -1));
  if (document_.pageCount() > 0) document_.paint(painter, page_, sheet);
}

}  // namespace almanor::desktop
