#pragma once
// A report laid out on pages, ready for any output: the pages painted on a
// painter (an on-screen view, a printer) or written to a PDF file, each on a
// sheet of its own or two to a sheet.

#include <QRectF>
#include <filesystem>
#include <string_view>

#include "host/core/result.h"
#include "host/report/page_model.h"
#include "host/report/page_painter.h"
#include "host/report/print_settings.h"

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
  // How many sheets the pages take: one each, or one for every two.
  int sheetCount(const SheetSettings& sheets = {}) const;
  // Sets the device's page layout to the sheet, without margins: this
  // report's own page, or the landscape paper that holds two.
  void setUpPages(QPagedPaintDevice& device, const SheetSettings& sheets = {}) const;
  // Paints every sheet on a paged device (a printer), sheet after sheet, each
  // scaled to fit the device's page and centred on it.
  Status print(QPagedPaintDevice& device, const SheetSettings& sheets = {}) const;
  // The PDF carries `title` as its document title (the report's kind and
  // dates) and Almanor as its creator.
  Status writePdf(const std::filesystem::path& file, std::string_view title = {},
                  const SheetSettings& sheets = {}) const;

 private:
  // Page `index` in its own twips, clipped to its edges.
  void paintPage(QPainter& painter, int index) const;
  // Sheet `index` in its own twips: one page, or two and the cut marks.
  void paintSheet(QPainter& painter, int index, const SheetSettings& sheets) const;

  PageModel model_;
  int copies_ = 1;
  PagePainter painter_;
};

}  // namespace almanor::report
