/*
 * Paints pages laid out in twips onto a Qt painter, by nesting coordinate systems: the device's
 * units, then the sheet's twips, then the twips of one page on it. Writing a PDF sets up the
 * writer's pages and then goes through the same printing path as a printer, which paints sheet by
 * sheet. Each step that changes the painter for one page saves and restores it, so the next page
 * starts from the sheet's coordinates.
 */
#include "host/report/report_document.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <algorithm>

#include "host/report/two_up_sheet.h"

namespace almanor::report {
namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr int kCutMarkPen = 10;  // half a point

QPageSize::PageSizeId pageSizeOf(Paper paper) {
  return paper == Paper::A4 ? QPageSize::A4 : QPageSize::Letter;
}

}  // namespace

ReportDocument::ReportDocument(PageModel model, int copies)
    : model_(std::move(model)), copies_(copies) {}

void ReportDocument::paintPage(QPainter& painter, int index) const {
  painter.save();
  // The clip is in page twips, so it follows whatever scale and placement the caller has set;
  // restore lifts it again. The index is not checked here, so callers must pass one below
  // pageCount().
  painter.setClipRect(QRect(0, 0, model_.width, model_.height));
  painter_.paint(painter, model_.pages[static_cast<std::size_t>(index)]);
  painter.restore();
}

void ReportDocument::paint(QPainter& painter, int index, const QRectF& target) const {
  if (index < 0 || index >= pageCount()) return;
  painter.save();
  // Moving before scaling keeps the corner in the caller's units. Width and height scale
  // separately, so a page 12240 wide in a target 612 wide shrinks by 0.05 across, whatever happens
  // downwards.
  painter.translate(target.topLeft());
  painter.scale(target.width() / model_.width, target.height() / model_.height);
  paintPage(painter, index);
  painter.restore();
}

int ReportDocument::sheetCount(const SheetSettings& sheets) const {
  // Rounds up, so five pages take three sheets and no pages take none.
  return sheets.twoPerSheet ? (pageCount() + 1) / 2 : pageCount();
}

void ReportDocument::paintSheet(QPainter& painter, int index, const SheetSettings& sheets) const {
  if (!sheets.twoPerSheet) {
    paintPage(painter, index);
    return;
  }
  const TwoUpSheet sheet(sheets.paper, model_.width, model_.height);
  for (int half = 0; half < 2; ++half) {
    const int page = 2 * index + half;
    if (page >= pageCount()) break;  // an odd last page leaves the right half blank
    painter.save();
    // The true combines the placement with the scale and centring already set by print; replacing
    // them would paint in raw device units.
    painter.setTransform(sheet.placement(half), true);
    paintPage(painter, page);
    painter.restore();
  }
  // Drawn after the restore, in sheet coordinates and outside the clip of either page.
  if (sheets.cutMarks) {
    painter.setPen(QPen(Qt::black, kCutMarkPen));
    for (const QLineF& mark : sheet.cutMarks()) painter.drawLine(mark);
  }
}

void ReportDocument::setUpPages(QPagedPaintDevice& device, const SheetSettings& sheets) const {
  if (sheets.twoPerSheet) {
    device.setPageLayout(
        QPageLayout(QPageSize(pageSizeOf(sheets.paper)), QPageLayout::Landscape, QMarginsF()));
    return;
  }
  // The size is given upright and the orientation turns it: a page 15840 by 12240 becomes 8.5 by
  // 11 inches, landscape.
  const QSizeF portrait(std::min(model_.width, model_.height) / kTwipsPerInch,
                        std::max(model_.width, model_.height) / kTwipsPerInch);
  device.setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Inch),
                                   landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                   QMarginsF()));
}

Status ReportDocument::print(QPagedPaintDevice& device, const SheetSettings& sheets) const {
  int width = model_.width;
  int height = model_.height;
  if (sheets.twoPerSheet) {
    const TwoUpSheet sheet(sheets.paper, width, height);
    width = sheet.width();
    height = sheet.height();
  }
  QPainter painter;
  if (!painter.begin(&device)) return fail("Could not start printing");
  // The sheet fills the device's page; on other paper it keeps its shape.
  const double scale = std::min(device.width() / static_cast<double>(width),
                                device.height() / static_cast<double>(height));
  painter.translate((device.width() - scale * width) / 2, (device.height() - scale * height) / 2);
  painter.scale(scale, scale);
  for (int i = 0; i < sheetCount(sheets); ++i) {
    // Beginning to paint already opens the first page, so a new one is asked for only between
    // sheets.
    if (i > 0 && !device.newPage()) return fail("Could not start a new page");
    paintSheet(painter, i, sheets);
  }
  if (!painter.end()) return fail("Could not finish printing");
  return {};
}

Status ReportDocument::writePdf(const std::filesystem::path& file, std::string_view title,
                                const SheetSettings& sheets) const {
  QPdfWriter writer(QString::fromStdString(file.string()));
  writer.setTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
  writer.setCreator(QStringLiteral("Almanor"));
  // At 1440 dots per inch one dot is one twip, so print scales by about 1. It must be set before
  // print reads the device's size.
  writer.setResolution(static_cast<int>(kTwipsPerInch));
  setUpPages(writer, sheets);
  auto status = print(writer, sheets);
  if (!status) return fail("Could not write " + file.string() + ": " + status.error().message);
  return {};
}

}  // namespace almanor::report
