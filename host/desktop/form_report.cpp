/*
 * Translates a form's report request into the report engine's own settings, then runs the report
 * and writes it as a PDF. Print settings shape the run; sheet settings are applied only when the
 * file is written.
 */
#include "host/desktop/form_report.h"

#include "host/report/report_engine.h"

namespace almanor::report {

PrintSettings settingsOf(const form::ReportRequest& request) {
  PrintSettings settings;
  settings.name = request.name;
  settings.orient = request.orient == form::PrintOrientation::Landscape ? Orientation::Landscape
                                                                        : Orientation::Portrait;
  settings.nCopies = request.nCopies;
  settings.endPage = request.endPage;
  settings.masterTable = request.masterTable;
  return settings;
}

SheetSettings sheetsOf(const form::ReportRequest& request) {
  // Any paper other than A4 becomes Letter.
  return {request.twoPerSheet, request.paper == form::SheetPaper::A4 ? Paper::A4 : Paper::Letter,
          request.cutMarks};
}

Status writeReportPdf(table::TableSpace& tables, const Clock& clock,
                      const form::ReportRequest& request, const std::filesystem::path& file) {
  Result<ReportDocument> document = ReportEngine(tables, clock).run(settingsOf(request));
  // A failed run returns its error here, before writePdf is given the file.
  if (!document) return document.error();
  return document->writePdf(file, request.title, sheetsOf(request));
}

}  // namespace almanor::report
