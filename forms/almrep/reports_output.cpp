// Running a report: the report table is prepared as the registry says for
// the report chosen, then the layout that ReportSetup chose runs on it, on
// screen or on the printer.

#include <span>
#include <string>

#include "forms/almrep/reports_form.h"
#include "host/core/date_text.h"
#include "planner/reports/report_registry.h"
#include "planner/reports/report_tables.h"
#include "planner/reports/reports_objects.h"

namespace almanor::almrep {
namespace {

using namespace reports::objects;

// What the report window is called: the kind and the weeks it covers
// ("Calendar, week ending 08/21/94"); `weeks` 0 runs to the last week.
std::string calendarTitle(std::string_view kind, Date firstSunday, int weeks) {
  const std::string sunday = strVal(firstSunday);
  if (weeks == 1) return std::string(kind) + ", week ending " + sunday;
  if (weeks > 1)
    return std::string(kind) + ", " + std::to_string(weeks) + " weeks from the week ending " +
           sunday;
  return std::string(kind) + ", from the week ending " + sunday;
}

// "To Do, Open"; with no filter chosen, the kind alone.
std::string filteredTitle(std::string_view kind, std::string_view filter) {
  return filter.empty() ? std::string(kind) : std::string(kind) + ", " + std::string(filter);
}

}  // namespace

void ReportsForm::ViewReport() {
  run(&form::Form::viewReport);
}

void ReportsForm::PrintReport() {
  run(&form::Form::printReport);
}

void ReportsForm::run(Status (form::Form::*operation)(const form::ReportRequest&)) {
  if (!prepare()) return;
  if (Status ran = (this->*operation)(RepInfo); !ran) msgStop("Error", ran.error().message);
}

// The report table of the chosen report, and the table its layout runs on.
// A filter or length that holds none of its options prepares nothing and
// keeps the table of the last run. False when the choices name no report
// (no kind is chosen).
bool ReportsForm::prepare() {
  const reports::Report* report = chosenReport();
  if (!report) return false;
  // A to-do or card report: "All" runs on the whole table unprepared.
  auto select = [&](std::string_view filterRadio, std::span<const reports::Option> filters,
                    auto query) {
    const std::string filter = choice(filterRadio);
    if (filter == reports::kAll) {
      RepInfo.masterTable = report->wholeTable;
    } else if (reports::hasLabel(filters, filter)) {
      tell(query(tables(), filter));
      RepInfo.masterTable = report->masterTable;
    }
    RepInfo.title = filteredTitle(report->kind, filter);
  };
  switch (report->preparation) {
    case reports::Preparation::Diary: {
      const std::string length = choice(kDiaryLength);
      if (!reports::hasLabel(reports::kDiaryLengths, length)) return true;
      const std::optional<Date> sunday = obj(kWeek).value().asDate();
      const Date first = WeekEnding(sunday ? *sunday : today());
      const int weeks = length == reports::kWeeks ? qty() : 0;
      tell(reports::DiaryQuery(tables(), first - 6, weeks));
      RepInfo.masterTable = report->masterTable;
      RepInfo.title = calendarTitle(report->kind, first, weeks);
      break;
    }
    case reports::Preparation::Chore:
      select(kTaskFilter, reports::kTaskFilters, reports::ChoreQuery);
      break;
    case reports::Preparation::Card:
      select(kCardFilter, reports::kCardFilters, reports::CardQuery);
      break;
  }
  return true;
}

void ReportsForm::tell(const std::optional<reports::Notice>& notice) {
  if (!notice) return;
  if (notice->caption == "Error") {
    msgStop(notice->caption, notice->text);
  } else {
    msgInfo(notice->caption, notice->text);
  }
}

}  // namespace almanor::almrep
