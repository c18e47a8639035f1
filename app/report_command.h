#pragma once
// `almanor report`: the reports form run headless with the choices of the
// command line, its Print written to a PDF file; and the PDF printer that
// ALMANOR_PRINT_TO gives a script run.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/command_options.h"
#include "host/core/clock.h"
#include "host/core/date.h"
#include "host/form/form_modules.h"
#include "host/form/program_commands.h"
#include "host/table/table_space.h"

namespace almanor::app {

// The Sunday of the week `week` names (a day of it, typed as the forms take
// dates), today's week when none is given; refused with a message naming
// --week when it is no date or its Sunday lies past the last storable day.
Result<Date> firstWeekOf(const std::optional<std::string>& week, Date today);

// What the command line asks that cannot be done, before any table is
// touched: a week that is no date or past the last storable day.
Status checkReportRequest(const ReportOptions& options, Date today);

// Runs the reports form with the choices (checked by checkReportRequest)
// and writes its report; the exit
// status: 0 written, 1 when it could not be prepared or written (the reason
// on `err`).
int writeReport(const ReportOptions& options, table::TableSpace& tables, const Clock& clock,
                form::FormModules& modules, std::ostream& err);

// ALMANOR_PRINT_TO=FILE.pdf: where the reports form's Print writes instead
// of printing; nothing when not set or empty.
std::optional<std::filesystem::path> printToFile();

// The script run, with every report the forms print written to `printTo`
// when given (ALMANOR_PRINT_TO); the forms may run the program's `commands`.
int runScriptPrintingTo(const std::filesystem::path& script,
                        const std::optional<std::filesystem::path>& printTo,
                        table::TableSpace& tables, const Clock& clock, form::FormModules& modules,
                        std::ostream& out, form::ProgramCommands commands);

}  // namespace almanor::app
