/*
 * Lays a report request out with the report engine, then hands the document to a new window or to
 * the printer. Windows are tracked by QPointer, which turns null when a window is destroyed
 * elsewhere, so the list may hold null entries until the next view() clears them.
 */
#include "host/desktop/desktop_reports.h"

#include <cstdlib>
#include <memory>

#include "host/desktop/form_report.h"
#include "host/desktop/report_window.h"
#include "host/report/report_engine.h"

namespace almanor::desktop {

using report::settingsOf;

DesktopReports::DesktopReports(table::TableSpace& tables, const Clock& clock)
    : tables_(tables), clock_(clock) {}

DesktopReports::~DesktopReports() {
  // Deleting a window that is already gone is harmless, as its QPointer gives null.
  for (const QPointer<ReportWindow>& window : windows_) delete window.data();
}

Result<ReportWindow*> DesktopReports::view(const form::ReportRequest& request) {
  Result<report::ReportDocument> document =
      report::ReportEngine(tables_, clock_).run(settingsOf(request));
  if (!document) return document.error();
  auto* window =
      new ReportWindow(std::make_unique<report::ReportDocument>(std::move(document).value()),
                       QString::fromStdString(request.title.empty() ? request.name : request.title),
                       report::sheetsOf(request));
  std::erase_if(windows_, [](const QPointer<ReportWindow>& w) { return w.isNull(); });
  windows_.emplace_back(window);
  window->showMaximized();
  window->bringToFront();
  return window;
}

std::vector<ReportWindow*> DesktopReports::windows() const {
  std::vector<ReportWindow*> open;
  for (const QPointer<ReportWindow>& window : windows_)
    if (window) open.push_back(window.data());
  return open;
}

Status DesktopReports::print(const form::ReportRequest& request) {
  // ALMANOR_PRINT_TO=FILE.pdf: the report goes to that file, with no dialog.
  if (const char* file = std::getenv("ALMANOR_PRINT_TO"); file && *file)
    return report::writeReportPdf(tables_, clock_, request, file);
  // Laid out before the dialog, so a report that fails never asks for a printer.
  Result<report::ReportDocument> document =
      report::ReportEngine(tables_, clock_).run(settingsOf(request));
  if (!document) return document.error();
  // The bool inside is not looked at: just an error counts as failure, so false gives success too.
  if (Result<bool> printed = printWithDialog(*document, report::sheetsOf(request), nullptr);
      !printed)
    return printed.error();
  return {};
}

}  // namespace almanor::desktop
