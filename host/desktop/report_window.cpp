/*
 * Shows a report document that the window owns, one page at a time, and sends it to a printer or a
 * PDF file. Paging goes through showPage, which moves the view and then rewrites the label. The
 * two sheet buttons only change sheets_, which print and saveAsPdf read when they run, so a toggle
 * counts from the next output on and leaves the page on screen as it is.
 */
#include "host/desktop/report_window.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QStandardPaths>
#include <QToolBar>

#include "host/desktop/icons.h"
#include "host/desktop/report_page_view.h"
#include "host/report/report_document.h"

namespace almanor::desktop {

QString pdfFileName(QString title) {
  return title.replace(QLatin1Char('/'), QLatin1Char('-')) + ".pdf";
}

QString suggestedPdfPath(const QString& title) {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Without a known documents folder the bare file name is suggested.
  return documents.isEmpty() ? pdfFileName(title) : QDir(documents).filePath(pdfFileName(title));
}

Result<bool> printWithDialog(const report::ReportDocument& document, report::SheetSettings sheets,
                             QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  // Paper set-up and copies are put on the printer before the dialog opens, so that the dialog
  // starts from them.
  document.setUpPages(printer, sheets);
  printer.setCopyCount(document.copies());
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The paper may have been changed in the dialog. `sheets` is this function's own copy, so the
  // caller's settings stay as they were; any size but these two leaves the paper that was passed
  // in.
  const QPageSize::PageSizeId chosen = printer.pageLayout().pageSize().id();
  if (chosen == QPageSize::A4) sheets.paper = report::Paper::A4;
  if (chosen == QPageSize::Letter) sheets.paper = report::Paper::Letter;
  if (Status printed = document.print(printer, sheets); !printed) return printed.error();
  return true;
}

ReportWindow::ReportWindow(std::unique_ptr<report::ReportDocument> document, const QString& title,
                           const report::SheetSettings& sheets, QWidget* parent)
    : QMainWindow(parent), document_(std::move(document)), sheets_(sheets) {
  setObjectName("ReportWindow");
  setWindowTitle(title);
  // Closing deletes the window and its document with it, so it has to be created with new, and a
  // pointer kept elsewhere is dead after the close.
  setAttribute(Qt::WA_DeleteOnClose);

  // The view holds a reference to the document. As a child widget it is deleted by the base class,
  // after document_ is gone, so its destructor must not use the document.
  view_ = new ReportPageView(*document_);
  auto* scroll = new QScrollArea;
  scroll->setWidget(view_);
  scroll->setWidgetResizable(true);
  setCentralWidget(scroll);

  QToolBar* bar = addToolBar(tr("Report"));
  bar->setMovable(false);
  // No check for the first or last page is needed here, because setPage clamps the number.
  QAction* prior = bar->addAction(tr("Previous page"), this, [this] { showPage(page() - 1); });
  prior->setShortcut(QKeySequence::MoveToPreviousPage);
  pageLabel_ = new QLabel;
  pageLabel_->setObjectName("PageLabel");
  bar->addWidget(pageLabel_);
  QAction* next = bar->addAction(tr("Next page"), this, [this] { showPage(page() + 1); });
  next->setShortcut(QKeySequence::MoveToNextPage);
  bar->addSeparator();
  QAction* printAction = bar->addAction(iconNamed("print"), tr("Print"), this, [this] { print(); });
  printAction->setShortcut(QKeySequence::Print);
  bar->addAction(tr("Save as PDF"), this, [this] { saveAsPdf(); });
  QAction* twoUp = bar->addAction(tr("Two per sheet"));
  twoUp->setObjectName("TwoPerSheet");
  twoUp->setCheckable(true);
  // Set before toggled is connected, so the initial state does not run the handler.
  twoUp->setChecked(sheets_.twoPerSheet);
  QAction* cutMarks = bar->addAction(tr("Cut marks"));
  cutMarks->setObjectName("CutMarks");
  cutMarks->setCheckable(true);
  cutMarks->setChecked(sheets_.cutMarks);
  cutMarks->setEnabled(sheets_.twoPerSheet);
  connect(twoUp, &QAction::toggled, this, [this, cutMarks](bool on) {
    sheets_.twoPerSheet = on;
    // Turning two per sheet off only disables the cut marks button; its check and sheets_.cutMarks
    // stay and are there again when it is turned back on.
    cutMarks->setEnabled(on);
  });
  connect(cutMarks, &QAction::toggled, this, [this](bool on) { sheets_.cutMarks = on; });
  QAction* closeAction = bar->addAction(iconNamed("close"), tr("Close"), this, &QWidget::close);
  closeAction->setShortcut(QKeySequence::Close);
  showPage(0);
}

// Defined here because deleting the document through unique_ptr needs the complete type, which the
// header only declares.
ReportWindow::~ReportWindow() = default;

int ReportWindow::page() const {
  return view_->page();
}

void ReportWindow::showPage(int page) {
  view_->setPage(page);
  // The number is read back from the view after clamping: asking for page index 9 of a 3-page
  // report shows "Page 3 of 3".
  pageLabel_->setText(tr(" Page %1 of %2 ").arg(view_->page() + 1).arg(document_->pageCount()));
}

void ReportWindow::bringToFront() {
  if (isMinimized()) showMaximized();
  show();
  raise();
  activateWindow();
}

bool ReportWindow::print() {
  const Result<bool> printed = printWithDialog(*document_, sheets_, this);
  if (!printed) {
    QMessageBox::critical(this, tr("Error"), QString::fromStdString(printed.error().message));
    return false;
  }
  return *printed;
}

bool ReportWindow::saveAsPdf() {
  const QString file = QFileDialog::getSaveFileName(
      this, tr("Save as PDF"), suggestedPdfPath(windowTitle()), tr("PDF (*.pdf)"));
  // An empty name means the user cancelled. The caller gets false for a failed write too, but that
  // one has been shown in a box.
  if (file.isEmpty()) return false;
  if (Status written =
          document_->writePdf(file.toStdString(), windowTitle().toStdString(), sheets_);
      !written) {
    QMessageBox::critical(this, tr("Error"), QString::fromStdString(written.error().message));
    return false;
  }
  return true;
}

}  // namespace almanor::desktop
