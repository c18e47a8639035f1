#pragma once
// Reports on the desktop: a form's report request laid out by the report
// engine, then shown in a window of its own or sent to a printer.

#include <QPointer>
#include <vector>

#include "host/core/clock.h"
#include "host/core/result.h"
#include "host/form/report_request.h"

namespace almanor::table {
class TableSpace;
}

namespace almanor::desktop {

class ReportWindow;

class DesktopReports {
 public:
  DesktopReports(table::TableSpace& tables, const Clock& clock);
  ~DesktopReports();  // closes the report windows still open
  DesktopReports(const DesktopReports&) = delete;
  DesktopReports& operator=(const DesktopReports&) = delete;

  // Shows the report maximised in a new window in front, titled as the
  // request names it (else by its layout); the window is returned for
  // whoever wants to look at it.
  Result<ReportWindow*> view(const form::ReportRequest& request);
  // The print dialog, then the report on the chosen printer; a cancelled
  // dialog is no failure.
  Status print(const form::ReportRequest& request);
  // The report windows still open, in the order they opened.
  std::vector<ReportWindow*> windows() const;

 private:
  table::TableSpace& tables_;
  const Clock& clock_;
  std::vector<QPointer<ReportWindow>> windows_;
};

}  // namespace almanor::desktop
