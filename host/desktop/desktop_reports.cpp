#include "host/desktop/desktop_reports.h"

#include <QPrintDialog>
#include <QPrinter>
#include <memory>

#include "host/desktop/report_window.h"
#include "host/report/report_engine.h"

namespace almanor::desktop {
namespace {

report::PrintSettings settingsOf(const form::ReportRequest& request) {
  report::PrintSettings settings;
  settings.name = request.name;
  settings.orient = request.orient == form::PrintOrientation::Landscape
                        ? report::Orientation::Landscape
                        : report::Orientation::Portrait;
  settings.nCopies = request.nCopies;
  settings.endPage = request.endPage;
  settings.masterTable = request.masterTable;
  return settings;
}

}  // namespace

DesktopReports::DesktopReports(table::TableSpace& tables, const Clock& clock)
    : tables_(tables), clock_(clock) {}

DesktopReports::~DesktopReports() {
  for (const QPointer<ReportWindow>& window : windows_) delete window.data();
}

Result<ReportWindow*> DesktopReports::view(const form::ReportRequest& request) {
  Result<report::ReportDocument> document =
      report::ReportEngine(tables_, clock_).run(settingsOf(request));
  if (!document) return document.error();
  auto* window = new ReportWindow(
      std::make_unique<report::ReportDocument>(std::move(document).value()),
      QString::fromStdString(request.title.empty() ? request.name : request.title));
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
  Result<report::ReportDocument> document =
      report::ReportEngine(tables_, clock_).run(settingsOf(request));
  if (!document) return document.error();
  QPrinter printer(QPrinter::HighResolution);
  document->setUpPages(printer);
  printer.setCopyCount(document->copies());
  QPrintDialog dialog(&printer);
  if (dialog.exec() != QDialog::Accepted) return {};
  return document->print(printer);
}

}  // namespace almanor::desktop
