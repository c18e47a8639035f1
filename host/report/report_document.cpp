#include "host/report/report_document.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

namespace almanor::report {
namespace {

constexpr double kTwipsPerInch = 1440.0;

}  // namespace

ReportDocument::ReportDocument(PageModel model, int copies)
    : model_(std::move(model)), copies_(copies) {}

void ReportDocument::paint(QPainter& painter, int index, const QRectF& target) const {
  if (index < 0 || index >= pageCount()) return;
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / model_.width, target.height() / model_.height);
  painter.setClipRect(QRect(0, 0, model_.width, model_.height));
  painter_.paint(painter, model_.pages[static_cast<std::size_t>(index)]);
  painter.restore();
}

void ReportDocument::setUpPages(QPagedPaintDevice& device) const {
  const QSizeF portrait(std::min(model_.width, model_.height) / kTwipsPerInch,
                        std::max(model_.width, model_.height) / kTwipsPerInch);
  device.setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Inch),
                                   landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                   QMarginsF()));
}

Status ReportDocument::print(QPagedPaintDevice& device) const {
  QPainter painter;
  if (!painter.begin(&device)) return fail("Could not start printing");
  const QRectF sheet(0, 0, device.width(), device.height());
  for (int i = 0; i < pageCount(); ++i) {
    if (i > 0 && !device.newPage()) return fail("Could not start a new page");
    paint(painter, i, sheet);
  }
  if (!painter.end()) return fail("Could not finish printing");
  return {};
}

Status ReportDocument::writePdf(const std::filesystem::path& file, std::string_view title) const {
  QPdfWriter writer(QString::fromStdString(file.string()));
  writer.setTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
  writer.setCreator(QStringLiteral("Almanor"));
  writer.setResolution(static_cast<int>(kTwipsPerInch));
  setUpPages(writer);
  auto status = print(writer);
  if (!status) return fail("Could not write " + file.string() + ": " + status.error().message);
  return {};
}

}  // namespace almanor::report
