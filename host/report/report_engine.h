#pragma once
// Runs a report: finds its layout in the working directory, reads the master
// table in table order and lays the rows out on pages. Never shows anything:
// every failure comes back as an error for the caller to report.

#include "host/core/clock.h"
#include "host/core/result.h"
#include "host/report/data_source.h"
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
  ReportEngine(table::TableSpace& space, const Clock& clock);

  Result<ReportDocument> run(const PrintSettings& settings) const;

  // A parsed layout on the tables of `data`, measured by `measurer`.
  static Result<PageModel> layOut(const Layout& layout, const PrintSettings& settings,
                                  DataSource& data, const TextMeasurer& measurer, Date today);

 private:
  table::TableSpace& space_;
  const Clock& clock_;
};

}  // namespace almanor::report
