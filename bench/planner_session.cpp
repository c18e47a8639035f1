/*
 * Hosts the planner and turns script lines into a Status. Startup and gestures alike go through
 * run(), which judges them by the driver's return value and by what was written to the shared
 * report stream. Windows are looked up by title at each call, among the forms open at that moment.
 */
#include "bench/planner_session.h"

#include "planner/tables/system_tables.h"

namespace almanor::bench {

// script_ refers to the other members, report_ included, so it must stay declared last in the
// class.
PlannerSession::PlannerSession(const std::filesystem::path& folder)
    : tables_(folder),
      clock_(benchToday()),
      modules_(form::FormModules::defaultDirectory()),
      script_("bench", tables_, clock_, modules_, report_) {}

Result<std::unique_ptr<PlannerSession>> PlannerSession::start(const std::filesystem::path& folder) {
  // The constructor is private, out of reach of std::make_unique.
  std::unique_ptr<PlannerSession> session(new PlannerSession(folder));
  if (Status set = tables::setUpDataDirectory(session->tables_); !set) return set.error();
  if (Status started = session->run({"start alm.FDL", "expect active Almanor"}); !started) {
    return started.error();
  }
  return session;
}

form::Form* PlannerSession::window(std::string_view title) {
  for (form::Form* window : script_.engine().forms()) {
    if (window->title() == title) return window;
  }
  return nullptr;
}

bool PlannerSession::inEditMode(std::string_view title) {
  const form::Form* found = window(title);
  return found && found->isEdit();
}

Status PlannerSession::call(std::string_view title, std::string_view method,
                            const std::vector<Value>& args) {
  const form::Form* found = window(title);
  if (!found) return fail("No window " + std::string(title) + " is open");
  auto called = script_.engine().call(found->id(), method, args);
  if (!called) return called.error();
  return {};
}

Status PlannerSession::run(const std::vector<std::string>& lines) {
  const bool answered = script_.runLines(lines);
  std::string report = report_.str();
  // Any report text counts as failure, even when the lines ran through.
  if (answered && report.empty()) return {};
  // Emptied so that this report does not fail the next run as well.
  report_.str({});
  return fail("The planner did not go as the benchmark expects:\n" + report);
}

}  // namespace almanor::bench
