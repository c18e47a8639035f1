#pragma once
// A report shown on screen: its pages one at a time, with page keys, Print
// and Save as PDF, and the choice of two pages to a sheet for both.

#include <QMainWindow>
#include <QString>
#include <memory>

#include "host/core/result.h"
#include "host/report/print_settings.h"

namespace almanor::report {
class ReportDocument;
}

class QLabel;

namespace almanor::desktop {

class ReportPageView;

// The file name Save as PDF suggests for a report of that title: a title's
// slashes ("week ending 08/21/94") would name folders.
QString pdfFileName(QString title);
// Where Save as PDF starts: that file name in the user's documents folder.
QString suggestedPdfPath(const QString& title);

// The print dialog, then the report's sheets on the chosen printer; false
// when the user cancelled. Two pages to a sheet go on the paper chosen in the
// dialog when it is A4 or letter.
Result<bool> printWithDialog(const report::ReportDocument& document, report::SheetSettings sheets,
                             QWidget* parent);

class ReportWindow final : public QMainWindow {
  Q_OBJECT

 public:
  ReportWindow(std::unique_ptr<report::ReportDocument> document, const QString& title,
               const report::SheetSettings& sheets = {}, QWidget* parent = nullptr);
  ~ReportWindow() override;

  const report::ReportDocument& document() const { return *document_; }
  // How Print and Save as PDF put the pages on paper; the "Two per sheet"
  // and "Cut marks" buttons change it.
  const report::SheetSettings& sheets() const { return sheets_; }
  int page() const;
  void showPage(int page);
  // Shown (restored from an icon), raised and activated.
  void bringToFront();

  // The print dialog, then the pages on the chosen printer. False when the
  // user cancelled or printing failed (the failure is shown).
  bool print();
  bool saveAsPdf();

 private:
  std::unique_ptr<report::ReportDocument> document_;
  report::SheetSettings sheets_;
  ReportPageView* view_ = nullptr;
  QLabel* pageLabel_ = nullptr;
};

}  // namespace almanor::desktop
