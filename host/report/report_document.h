#pragma once
// A report laid out on pages, ready for any output: the pages painted on a
// painter (an on-screen view, a printer) or written to a PDF file.

#include <QRectF>
#include <filesystem>
#include <string_view>

#include "host/core/result.h"
#include "host/report/page_model.h"
#include "host/report/page_painter.h"

class QPainter;
class QPagedPaintDevice;

namespace almanor::report {

class ReportDocument {
 public:
  ReportDocument(PageModel model, int copies);

  int pageCount() const { return static_cast<int>(model_.pages.size()); }
  const PageModel& model() const { return model_; }
  int copies() const { return copies_; }
  // The sheet in twips, wider than high for a landscape report.
  int pageWidth() const { return model_.width; }
  int pageHeight() const { return model_.height; }
  bool landscape() const { return model_.width > model_.height; }

  // Paints page `index` (from 0) scaled to fill `target`, in the painter's
  // coordinates.
  void paint(QPainter& painter, int index, const QRectF& target) const;
  // Sets the device's page layout to this report's sheet, without margins.
  void setUpPages(QPagedPaintDevice& device) const;
  // Paints every page on a paged device (a printer), page after page.
  Status print(QPagedPaintDevice& device) const;
  // The PDF carries `title` as its document title (the report's kind and
  // dates) and Almanor as its creator.
  Status writePdf(const std::filesystem::path& file, std::string_view title = {}) const;

 private:
  PageModel model_;
  int copies_ = 1;
  PagePainter painter_;
};

}  // namespace almanor::report
