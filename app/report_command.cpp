/*
 * Drives the reports form the way a user would. The choices of the command line become script
 * lines, a script run plays them on the form, and the report printer set on that run writes the
 * PDF when the form prints. Success is judged afterwards from what the run left behind: the boxes
 * shown, the summary and the count of reports. The week is checked by a separate call, which
 * belongs before the run because the form gets the week as unread text. Ordinary script runs share
 * the PDF writer when a print file is given.
 */
#include "app/report_command.h"

#include <cstdlib>
#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

#include "app/offscreen_gui.h"
#include "host/core/date_text.h"
#include "host/desktop/form_report.h"
#include "host/script/script_run.h"
#include "host/script/script_runner.h"
#include "planner/reports/report_kinds.h"
#include "planner/reports/reports_objects.h"

namespace almanor::app {
namespace {

namespace objects = reports::objects;

// Carries its own quotes, because gesture() puts it into the line without passing it through
// word().
constexpr std::string_view kWindow = "\"Almanor Reports\"";

// A word of a script line, quoted.
std::string word(std::string_view text) {
  // A quote or backslash inside gets a backslash before it, so the text stays one word of the
  // script: 5" card becomes "5\" card".
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// The path goes in unquoted and only the value is quoted. An empty value counts as none, so the
// click on Print_Button ends after the path.
std::string gesture(std::string_view verb, std::string_view path, std::string_view value = {}) {
  std::string line = std::string(verb) + " " + std::string(kWindow) + " " + std::string(path);
  return value.empty() ? line : line + " " + word(value);
}

// The gestures a user makes on the reports form for these choices: the kind
// first (it shows the other choices), each choice given, then Print.
// The week goes in as given: the form reads it as it reads what a user types.
std::vector<std::string> gesturesFor(const ReportOptions& options) {
  // The form has separate controls for the same choice, depending on the kind. Depth and filter go
  // to the card controls for the card file and to the task controls otherwise; length goes to the
  // diary control for the calendar and to the chore control otherwise.
  const bool cards = options.kind == reports::kCardFile;
  const bool calendar = options.kind == reports::kCalendar;
  std::vector<std::string> lines = {"start almrep.FDL",
                                    gesture("choose", objects::kKindRadio, options.kind)};
  // An option that was not given adds no line, so the form keeps its own setting for it.
  auto choose = [&](std::string_view path, const std::optional<std::string>& label) {
    if (label) lines.push_back(gesture("choose", path, *label));
  };
  choose(cards ? objects::kCardDepth : objects::kTaskDepth, options.depth);
  choose(cards ? objects::kCardFilter : objects::kTaskFilter, options.filter);
  choose(calendar ? objects::kDiaryLength : objects::kChoreLength, options.length);
  // A quantity of 12 gives two lines, one typing "12" and one pressing Enter in the same field.
  if (options.quantity) {
    lines.push_back(gesture("type", objects::kQty, std::to_string(*options.quantity)));
    lines.push_back(gesture("key", objects::kQty, "Enter"));
  }
  if (options.week) {
    lines.push_back(gesture("type", objects::kWeek, *options.week));
    lines.push_back(gesture("key", objects::kWeek, "Enter"));
  }
  choose(objects::kPaper, options.paper);
  lines.push_back(gesture("click", "Print_Button"));
  return lines;
}

// The request on the sheets the command line asks for, whatever the form
// chose: without --two-up a page to a sheet.
form::ReportRequest onSheets(form::ReportRequest request, const ReportOptions& options) {
  request.twoPerSheet = options.twoUp;
  // A sheet other than the A4 one means Letter.
  request.paper =
      options.sheet == reports::kA4Sheet ? form::SheetPaper::A4 : form::SheetPaper::Letter;
  request.cutMarks = options.cutMarks;
  return request;
}

}  // namespace

// Both refusals repeat the week as it was typed: one for text that dateVal cannot read, one for a
// date whose Sunday storableWeekEnding does not give.
Result<Date> firstWeekOf(const std::optional<std::string>& week, Date today) {
  if (!week) return weekEnding(today);
  auto day = dateVal(*week, today);
  if (!day) return fail("--week takes a date as MM/DD/YY, not \"" + *week + "\"");
  auto sunday = storableWeekEnding(*day);
  if (!sunday) return fail("--week " + *week + " names a week past the last day a table stores");
  return *sunday;
}

// Only the error matters here. The Sunday found is dropped, and the form later reads the week from
// the text again.
Status checkReportRequest(const ReportOptions& options, Date today) {
  if (auto week = firstWeekOf(options.week, today); !week) return week.error();
  return {};
}

int writeReport(const ReportOptions& options, table::TableSpace& tables, const Clock& clock,
                form::FormModules& modules, std::ostream& err) {
  // Declared before the run, so it is destroyed after it.
  const OffscreenGui gui;
  // Collects what the run prints, which reaches the user only if the report fails without a box to
  // explain it.
  std::ostringstream transcript;
  script::ScriptRun run("report", tables, clock, modules, transcript);
  // Has to be set before the lines run, since the last of them clicks Print. The lambda holds
  // references to this function's arguments, which outlive the run.
  run.setReportPrinter([&](const form::ReportRequest& request) {
    return report::writeReportPdf(tables, clock, onSheets(request, options), options.output);
  });
  // The result is looked at only after the boxes, because a box gives the reason in words.
  const bool ran = run.runLines(gesturesFor(options));
  const std::vector<script::ShownBox>& boxes = run.userInterface().boxes();
  // The form says what went wrong in a box: the preparation, or the report.
  if (!boxes.empty()) {
    err << "almanor: " << boxes.front().text << "\n";
    return 1;
  }
  // Finishing comes before the summary is read. A summary of 0 is not enough: with no report
  // counted, the run still fails and the transcript is shown.
  if (ran) run.finish();
  if (run.summary() != 0 || run.userInterface().uncheckedReportCount() == 0) {
    err << "almanor: the reports form did not print the report:\n" << transcript.str();
    return 1;
  }
  return 0;
}

std::optional<std::filesystem::path> printToFile() {
  const char* file = std::getenv("ALMANOR_PRINT_TO");
  if (!file || !*file) return std::nullopt;
  return std::filesystem::path(file);
}

int runScriptPrintingTo(const std::filesystem::path& script,
                        const std::optional<std::filesystem::path>& printTo,
                        table::TableSpace& tables, const Clock& clock, form::FormModules& modules,
                        std::ostream& out, form::ProgramCommands commands) {
  // Without a file no offscreen GUI is made and the run gets an empty printer.
  if (!printTo)
    return script::runScript(script, tables, clock, modules, out, {}, std::move(commands));
  const OffscreenGui gui;
  return script::runScript(
      script, tables, clock, modules, out,
      [&](const form::ReportRequest& request) {
        // The request goes on as the form made it; onSheets() is for the command line's report
        // only.
        return report::writeReportPdf(tables, clock, request, *printTo);
      },
      std::move(commands));
}

}  // namespace almanor::app
