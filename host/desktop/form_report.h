#pragma once
// A form's report request run by the report engine: the settings it names,
// and the whole report written to a PDF file, for every window system that
// prints to a file rather than a printer.

#include <filesystem>

#include "host/core/clock.h"
#include "host/core/result.h"
#include "host/form/report_request.h"
#include "host/report/print_settings.h"

namespace almanor::table {
class TableSpace;
}

namespace almanor::report {

PrintSettings settingsOf(const form::ReportRequest& request);
// How the request's pages go on paper.
SheetSettings sheetsOf(const form::ReportRequest& request);

// Lays the report out on the tables of `tables` and writes it to `file`,
// its pages on sheets as the request asks.
Status writeReportPdf(table::TableSpace& tables, const Clock& clock,
                      const form::ReportRequest& request, const std::filesystem::path& file);

}  // namespace almanor::report
