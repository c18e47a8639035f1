// Running a report: the report table is prepared for the choices, then the
// layout that ReportSetup chose runs on it, on screen or on the printer.

#include <string>

#include "planner/reports/report_kinds.h"
#include "planner/reports/report_tables.h"
#include "forms/almrep/reports_form.h"
#include "planner/reports/reports_objects.h"
#include "host/core/date_text.h"

namespace almanor::almrep {
namespace {

using namespace reports::objects;

bool oneOf(std::string_view label, std::initializer_list<std::string_view> labels) {
  for (std::string_view l : labels)
    if (label == l) return true;
  return false;
}

// What the report window is called: the kind and the weeks it covers
// ("Calendar, week ending 08/21/94"); `weeks` 0 runs to the last week.
std::string calendarTitle(Date firstSunday, int weeks) {
  const std::string sunday = strVal(firstSunday);
  if (weeks == 1) return std::string(reports::kCalendar) + ", week ending " + sunday;
  if (weeks > 1)
    return std::string(reports::kCalendar) + ", " + std::to_string(weeks) + " weeks from the week ending " + sunday;
  return std::string(reports::kCalendar) + ", from the week ending " + sunday;
}

// "To Do, Open"; with no filter chosen, the kind alone.
std::string filteredTitle(std::string_view kind, std::string_view filter) {
  return filter.empty() ? std::string(kind) : std::string(kind) + ", " + std::string(filter);
}

}  // namespace

void ReportsForm::ViewReport() { run(&form::Form::viewReport); }

void ReportsForm::PrintReport() { run(&form::Form::printReport); }

void ReportsForm::run(Status (form::Form::*operation)(const form::ReportRequest&)) {
  if (!prepare()) return;
  if (Status ran = (this->*operation)(RepInfo); !ran) msgStop("Error", ran.error().message);
}

// The report table of the chosen kind, and the table the layout runs on.
// A filter or length that holds none of its options prepares nothing and
// keeps the table of the last run. False when no kind is chosen.
bool ReportsForm::prepare() {
  const std::string kind = choice(kKindRadio);
  if (kind == reports::kCalendar) {
    const std::string length = choice(kDiaryLength);
    if (!oneOf(length, {reports::kWeeks, reports::kToTheEnd})) return true;
    const std::optional<Date> sunday = obj(kWeek).value().asDate();
    const Date first = WeekEnding(sunday ? *sunday : today());
    tell(reports::DiaryQuery(tables(), first - 6, length == reports::kWeeks ? qty() : 0));
    RepInfo.masterTable = "DIARYREP.DB";
    RepInfo.title = calendarTitle(first, length == reports::kWeeks ? qty() : 0);
  } else if (kind == reports::kToDo) {
    const std::string filter = choice(kTaskFilter);
    if (filter == reports::kAll) {
      RepInfo.masterTable = "CHORE.DB";
    } else if (oneOf(filter, {"Open", "Started", "Finished"})) {
      tell(reports::ChoreQuery(tables(), filter));
      RepInfo.masterTable = "CHOREREP.DB";
    }
    RepInfo.title = filteredTitle(reports::kToDo, filter);
  } else if (kind == reports::kCardFile) {
    const std::string filter = choice(kCardFilter);
    if (filter == reports::kAll) {
      RepInfo.masterTable = "CARD.DB";
    } else if (oneOf(filter, {"Business", "Non Business"})) {
      tell(reports::CardQuery(tables(), filter));
      RepInfo.masterTable = "CARDREP.DB";
    }
    RepInfo.title = filteredTitle(reports::kCardFile, filter);
  } else {
    return false;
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
