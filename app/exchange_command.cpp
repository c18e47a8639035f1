/*
 * Carries out an export or import whose options are already parsed: planner/exchange does the
 * reading, converting and storing, and its result becomes messages and an exit status here. A
 * failure is one line on err and status 1.
 */
#include "app/exchange_command.h"

#include <ostream>

#include "planner/exchange/folder_export.h"
#include "planner/exchange/folder_import.h"

namespace almanor::app {

int exportRecords(const ExportOptions& options, DayRange days, table::TableSpace& tables,
                  std::chrono::sys_seconds now, std::ostream& err) {
  const exchange::ExportKind kind =
      options.what == ExportOptions::What::Calendar ? exchange::ExportKind::Appointments
      : options.what == ExportOptions::What::ToDo   ? exchange::ExportKind::ToDos
                                                    : exchange::ExportKind::Cards;
  if (Status written =
          exchange::exportFile(kind, {days.first, days.last}, tables, now, options.file);
      !written) {
    err << "almanor: " << written.error().message << "\n";
    return 1;
  }
  return 0;
}

int importFiles(const ImportOptions& options, table::TableSpace& tables, Date today,
                std::ostream& out, std::ostream& err) {
  auto outcome = exchange::importFiles(options.files, tables, today);
  if (!outcome) {
    err << "almanor: " << outcome.error().message << "\n";
    return 1;
  }
  // The import has succeeded by now, so notes leave the exit status at 0. They go to err to keep
  // out down to the summary line.
  for (const auto& [file, note] : outcome->notes())
    err << "almanor: " << file.string() << ": " << note << "\n";
  out << outcome->summary() << "\n";
  return 0;
}

}  // namespace almanor::app
