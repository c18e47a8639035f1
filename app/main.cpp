// almanor: the planner on the desktop, or a script of gestures run headless.

#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/agenda_command.h"
#include "app/data_directory.h"
#include "app/demo_folder.h"
#include "app/exchange_command.h"
#include "app/program_commands.h"
#include "app/program_options.h"
#include "app/report_command.h"
#include "app/sync_command.h"
#include "host/core/clock.h"
#include "host/core/folder_lock.h"
#include "host/desktop/desktop.h"
#include "host/desktop/hand_over.h"
#include "host/desktop/start_failure.h"
#include "host/form/form_modules.h"
#include "host/script/script_runner.h"
#include "host/table/table.h"
#include "host/table/table_space.h"
#include "planner/tables/damaged_tables.h"
#include "planner/tables/data_check.h"
#include "planner/tables/system_tables.h"

namespace {

// The planner's own tables (the user's, VAR.DB, the week tables and
// EOW.DB), open for the whole run: the check for damaged tables, the set-up
// and every form share them, where each step would open, read and prepare a
// table again. A damaged week table is left closed, to be set aside; the
// report tables stay closed between reports, which refill them, and are
// made anew at start.
std::vector<std::shared_ptr<almanor::table::Table>> openPlannerTables(
    almanor::table::TableSpace& tables) {
  std::vector<std::shared_ptr<almanor::table::Table>> open;
  for (const almanor::tables::SystemTable& t : almanor::tables::systemTables()) {
    if (t.rebuilt && !almanor::tables::readAtStart(t)) continue;
    auto opened = tables.open(t.file);
    if (opened && (!t.rebuilt || (*opened)->quickCheck())) open.push_back(*opened);
  }
  return open;
}

constexpr int kSetUpFailed = 1;
constexpr int kProblemsFound = 1;
constexpr int kUsage = 2;

// Prints what is wrong in the data folder. It reads only, and takes no lock:
// a missing folder or table is a finding, never set up, and so is a table of
// an earlier format, never brought over.
int checkFolder(const std::filesystem::path& folder) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  almanor::table::TableSpace tables(error ? folder : absolute,
                                    almanor::table::TableSpace::OlderFormats::Refuse);
  const std::vector<almanor::tables::Finding> findings = almanor::tables::checkDataFolder(tables);
  for (const almanor::tables::Finding& finding : findings) {
    std::cout << almanor::tables::describe(finding) << "\n";
  }
  if (!findings.empty()) return kProblemsFound;
  std::cout << "No problems found.\n";
  return 0;
}

// A start that failed: the message on standard error and, for a planner
// (which may have been started from a menu, with no terminal to read),
// in an "Error" box as well.
class StartFailure {
 public:
  StartFailure(int& argc, char** argv, bool planner)
      : argc_(argc), argv_(argv), planner_(planner) {}
  int operator()(const std::string& message) const {
    std::cerr << "almanor: " << message << "\n";
    if (planner_) almanor::desktop::showStartFailure(argc_, argv_, message);
    return kSetUpFailed;
  }

 private:
  int& argc_;
  char** argv_;
  bool planner_;
};

// Another process uses the folder: a second planner hands over to the
// running one and ends; anything else stops.
int turnAway(const almanor::FolderClaim& claim, bool planner, const StartFailure& failed) {
  const std::string folder = claim.folder.string();
  const std::string inUse =
      "The data folder " + folder + " is in use by another Almanor process" +
      (claim.holder ? " (process " + std::to_string(*claim.holder) + ")" : "");
  if (!planner) return failed(inUse + "; close it, or give another folder with --data");
  if (auto handed = almanor::desktop::bringRunningPlannerToFront(claim.folder); !handed)
    return failed(inUse + ", which did not come to the front: " + handed.error().message);
  std::cout << "almanor: Almanor is already running on " << folder
            << "; its window was brought to the front\n";
  return 0;
}

int almanorMain(int argc, char** argv) {
  using namespace almanor;
  auto options = app::parseProgramOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    std::cerr << "almanor: " << options.error().message << "\nTry almanor --help\n";
    return kUsage;
  }
  if (options->help) {
    std::cout << (options->report       ? app::reportHelp()
                  : options->agenda     ? app::agendaHelp()
                  : options->exportTo   ? app::exportHelp()
                  : options->importFrom ? app::importHelp()
                  : options->sync       ? app::syncHelp()
                                        : app::usageText());
    return 0;
  }
  if (options->version) {
    std::cout << "almanor " << ALMANOR_VERSION << "\n";
    return 0;
  }
  if (auto fixed = SystemClock::fixedToday(); fixed && !fixed->ok()) {
    std::cerr << "almanor: " << fixed->error().message << "\n";
    return kUsage;
  }
  const SystemClock clock;

  auto chosen = options->dataDirectory ? Result<std::filesystem::path>(*options->dataDirectory)
                                       : app::defaultDataDirectory();
  if (chosen && options->check) return checkFolder(*chosen);
  if (chosen && options->agenda)
    return app::listAgenda(*options->agenda, *chosen, clock.today(), std::cout, std::cerr);
  if (options->report) {
    if (Status asked = app::checkReportRequest(*options->report, clock.today()); !asked) {
      std::cerr << "almanor: " << asked.error().message << "\n" << app::reportUsage();
      return kUsage;
    }
  }
  std::optional<app::DayRange> exportDays;
  if (options->exportTo) {
    auto days = app::exportDays(*options->exportTo, clock.today());
    if (!days) {
      std::cerr << "almanor: " << days.error().message << "\n" << app::exportUsage();
      return kUsage;
    }
    exportDays = *days;
  }
  const bool planner = !options->script && !options->check && !options->report &&
                       !options->agenda && !options->demo && !options->exportTo &&
                       !options->importFrom && !options->sync;
  const StartFailure failed(argc, argv, planner);
  const bool firstRun = planner && chosen && app::isNewDataDirectory(*chosen);
  auto directory = chosen ? app::makeDataDirectory(*chosen) : chosen;
  if (!directory) return failed(directory.error().message);
  // One process per data folder, for as long as this one runs.
  auto claim = FolderClaim::take(*directory);
  if (!claim) return failed(claim.error().message);
  if (!claim->lock) return turnAway(*claim, planner, failed);
  table::TableSpace tables(claim->folder);
  const auto plannerTables = openPlannerTables(tables);
  // A damaged table that is only ever rebuilt is made anew, the old file kept.
  auto setAside = tables::setAsideDamagedTables(tables);
  if (!setAside) return failed(setAside.error().message);
  // A folder set up anew has no damaged table: its notice says where the data is kept.
  const std::string notice = !setAside->empty() ? tables::rebuiltNotice(*setAside)
                             : firstRun         ? app::firstRunNotice(claim->folder)
                                                : std::string();
  if (firstRun) std::cerr << "almanor: " << notice << "\n";
  for (const std::string& file : *setAside) {
    std::cerr << "almanor: " << tables::rebuiltNotice({file}) << "; the damaged file is kept as "
              << tables::damagedName(file) << "\n";
  }
  if (Status set = tables::setUpDataDirectory(tables); !set) {
    return failed("The data folder " + claim->folder.string() +
                  " cannot be set up: " + set.error().message);
  }
  // Without its layouts the program still runs; a report then says which is missing.
  if (const auto shipped = app::defaultLayoutDirectory()) {
    if (Status layouts = tables::addMissingLayouts(tables, *shipped); !layouts)
      std::cerr << "almanor: " << layouts.error().message << "\n";
  }
  if (options->demo) return app::writeDemo(tables, clock.today(), std::cout, std::cerr);
  if (options->exportTo)
    return app::exportRecords(*options->exportTo, *exportDays, tables, tables::systemNow(),
                              std::cerr);
  if (options->importFrom)
    return app::importFiles(*options->importFrom, tables, clock.today(), std::cout, std::cerr);
  if (options->sync) {
    return app::syncFromCommandLine(*options->sync, tables, clock.today(), argc, argv,
                                    {std::cin, std::cout, std::cerr});
  }
  form::FormModules modules(form::FormModules::defaultDirectory());

  if (options->report) return app::writeReport(*options->report, tables, clock, modules, std::cerr);
  if (options->script) {
    return app::runScriptPrintingTo(*options->script, app::printToFile(), tables, clock, modules,
                                    std::cout, app::programCommands(tables, clock));
  }
  return desktop::run(argc, argv, tables, clock, modules, options->formFile, notice,
                      app::programCommands(tables, clock));
}

}  // namespace

// An exception that reaches this far is a fault in the program: it ends
// with what the exception says, never through std::terminate.
int main(int argc, char** argv) {
  try {
    return almanorMain(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "almanor: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "almanor: an unknown fault ended the program\n";
  }
  return kSetUpFailed;
}
