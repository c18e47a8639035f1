#pragma once
// Runs a report: finds its layout in the working directory, reads the master
// table in table order and lays the rows out on pages. Never shows anything:
// every failure comes back as an error for the caller to report, a report
// that takes too long among them.

#include <chrono>

#include "host/core/clock.h"
#include "host/core/result.h"
#include "host/report/data_source.h"
#include "host/report/deadline.h"
#include "host/report/layout.h"
#include "host/report/print_settings.h"
#include "host/report/report_document.h"

namespace almanor::table {
class TableSpace;
}

namespace almanor::report {

class TextMeasurer;

class ReportEngine {
 public:
  // How long a report may take before it stops with a message, so that no
  // layout or table keeps the window waiting.
  static constexpr std::chrono::milliseconds kTimeLimit{30000};

  ReportEngine(table::TableSpace& space, const Clock& clock,
               std::chrono::milliseconds timeLimit = kTimeLimit);

  Result<ReportDocument> run(const PrintSettings& settings) const;

  // A parsed layout on the tables of `data`, measured by `measurer`; stops
  // with an error once `deadline` has passed.
  static Result<PageModel> layOut(const Layout& layout, const PrintSettings& settings,
                                  DataSource& data, const TextMeasurer& measurer, Date today,
                                  Deadline deadline = {});

 private:
  table::TableSpace& space_;
  const Clock& clock_;
  std::chrono::milliseconds timeLimit_;
};

}  // namespace almanor::report
