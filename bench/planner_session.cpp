#include "bench/planner_session.h"

#include "forms/alm/tables/system_tables.h"

namespace almanor::bench {

PlannerSession::PlannerSession(const std::filesystem::path& folder)
    : tables_(folder),
      clock_(benchToday()),
      modules_(form::FormModules::defaultDirectory()),
      script_("bench", tables_, clock_, modules_, report_) {}

Result<std::unique_ptr<PlannerSession>> PlannerSession::start(const std::filesystem::path& folder) {
  std::unique_ptr<PlannerSession> session(new PlannerSession(folder));
  if (Status set = tables::setUpDataDirectory(session->tables_); !set) return set.error();
  if (Status started = session->run({"start alm.FDL", "expect active Almanor"}); !started) {
    return started.error();
  }
  return session;
}

bool PlannerSession::inEditMode(std::string_view title) {
  for (const form::Form* window : script_.engine().forms()) {
    if (window->title() == title) return window->isEdit();
  }
  return false;
}

Status PlannerSession::run(const std::vector<std::string>& lines) {
  const bool answered = script_.runLines(lines);
  std::string report = report_.str();
  if (answered && report.empty()) return {};
  report_.str({});
  return fail("The planner did not go as the benchmark expects:\n" + report);
}

}  // namespace almanor::bench
