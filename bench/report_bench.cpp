// The reports: the calendar of 52 weeks from 15 June 2020 and the card
// file, each prepared as the reports form prepares it and laid out by the
// report engine, in this process on the planner's tables, and each made
// whole as `almanor report` makes it, the PDF written; the floor reads the
// same rows in key order.

#include <cstdint>
#include <optional>
#include <string>

#include "bench/bench_days.h"
#include "bench/bench_rows.h"
#include "bench/benchmarks.h"
#include "bench/floor_db.h"
#include "bench/workbench.h"
#include "host/report/report_engine.h"
#include "planner/reports/report_registry.h"
#include "planner/reports/report_tables.h"

namespace almanor::bench {
namespace {

namespace fs = std::filesystem;

Status noNotice(const std::optional<reports::Notice>& notice) {
  if (!notice) return {};
  return fail(notice->caption + ": " + notice->text);
}

Status prepareCalendar(table::TableSpace& tables) {
  return noNotice(reports::DiaryQuery(tables, benchMonday(), kReportWeeks));
}

Status prepareCards(table::TableSpace& tables) {
  return noNotice(reports::CardQuery(tables, "Business"));
}

// A report's preparation over and over.
void prepareBench(benchmark::State& state, Workbench& bench,
                  Status (*prepare)(table::TableSpace&)) {
  auto planner = bench.planner(state.range(0));
  if (!usable(state, planner)) return;
  for ([[maybe_unused]] auto _ : state) {
    if (!usable(state, prepare((*planner)->tables()))) return;
  }
}

// A report laid out over and over on the rows prepared once: every page.
void layoutBench(benchmark::State& state, Workbench& bench, Status (*prepare)(table::TableSpace&),
                 const reports::Report& report) {
  const std::string layout(report.layout);
  auto planner = bench.planner(state.range(0));
  if (!usable(state, planner) ||
      !usable(state, bench.preparedOnce(state.range(0), layout, prepare))) {
    return;
  }
  const FixedClock clock(benchToday());
  const report::ReportEngine engine((*planner)->tables(), clock);
  report::PrintSettings settings;
  settings.name = layout;
  settings.masterTable = report.masterTable;
  int pages = 0;
  for ([[maybe_unused]] auto _ : state) {
    auto document = engine.run(settings);
    if (!usable(state, document)) return;
    pages = document->pageCount();
  }
  state.counters["pages"] = pages;
}

// The whole report as `almanor report` makes it, over and over: the
// preparation, the layout of every page and the PDF written.
void wholeBench(benchmark::State& state, Workbench& bench, Status (*prepare)(table::TableSpace&),
                const reports::Report& report) {
  auto planner = bench.planner(state.range(0));
  if (!usable(state, planner)) return;
  table::TableSpace& tables = (*planner)->tables();
  const FixedClock clock(benchToday());
  const report::ReportEngine engine(tables, clock);
  report::PrintSettings settings;
  settings.name = std::string(report.layout);
  settings.masterTable = report.masterTable;
  const fs::path pdf = tables.directory().parent_path() / (settings.name + ".pdf");
  int pages = 0;
  for ([[maybe_unused]] auto _ : state) {
    if (!usable(state, prepare(tables))) return;
    auto document = engine.run(settings);
    if (!usable(state, document) || !usable(state, document->writePdf(pdf))) return;
    pages = document->pageCount();
  }
  state.counters["pages"] = pages;
  std::error_code ignored;
  fs::remove(pdf, ignored);
}

// The floor: the same rows read in key order.
void floorBench(benchmark::State& state, const fs::path& file, std::string_view sql,
                const std::vector<FloorParam>& params) {
  auto floor = FloorDb::open(file);
  if (!usable(state, floor)) return;
  auto statement = FloorStatement::prepare(*floor, sql);
  if (!usable(state, statement)) return;
  std::int64_t rows = 0;
  for ([[maybe_unused]] auto _ : state) {
    auto read = statement->read(params);
    if (!usable(state, read)) return;
    rows = *read;
  }
  state.counters["rows"] = static_cast<double>(rows);
}

void calendarFloor(benchmark::State& state, Workbench& bench) {
  const auto& data = bench.data(state.range(0));
  if (!usable(state, data)) return;
  const std::string first = isoDate(benchMonday());
  const std::string last = isoDate(benchMonday() + std::int64_t{7} * kReportWeeks - 1);
  floorBench(state, data->floorDiary, kFloorDays, {first, last});
}

void cardFloor(benchmark::State& state, Workbench& bench) {
  const auto& data = bench.data(state.range(0));
  if (!usable(state, data)) return;
  floorBench(state, data->floorCards, kFloorBusinessCards, {});
}

// The registry's report of the kind and depth on letter paper.
const reports::Report& letterReport(std::string_view kind, std::string_view depth) {
  return *reports::findReport(kind, depth, reports::kLetter);
}

}  // namespace

void registerReportBenchmarks(Workbench& bench) {
  registerAtEverySize(
      bench, "BM_CalendarReport_Prepare",
      [](benchmark::State& state, Workbench& b) { prepareBench(state, b, prepareCalendar); });
  registerAtEverySize(bench, "BM_CalendarReport_Layout", [](benchmark::State& state, Workbench& b) {
    layoutBench(state, b, prepareCalendar,
                letterReport(reports::kCalendar, reports::kTaskDepths[0].label));
  });
  registerAtEverySize(bench, "BM_CalendarReport", [](benchmark::State& state, Workbench& b) {
    wholeBench(state, b, prepareCalendar,
               letterReport(reports::kCalendar, reports::kTaskDepths[0].label));
  });
  registerAtEverySize(bench, "BM_CalendarReport_Descriptions",
                      [](benchmark::State& state, Workbench& b) {
                        wholeBench(state, b, prepareCalendar,
                                   letterReport(reports::kCalendar, reports::kTaskDepths[1].label));
                      });
  registerAtEverySize(bench, "BM_CalendarReport_Floor", calendarFloor);
  registerAtEverySize(bench, "BM_CardReport_Prepare", [](benchmark::State& state, Workbench& b) {
    prepareBench(state, b, prepareCards);
  });
  registerAtEverySize(bench, "BM_CardReport_Layout", [](benchmark::State& state, Workbench& b) {
    layoutBench(state, b, prepareCards,
                letterReport(reports::kCardFile, reports::kCardDepths[0].label));
  });
  registerAtEverySize(bench, "BM_CardReport", [](benchmark::State& state, Workbench& b) {
    wholeBench(state, b, prepareCards,
               letterReport(reports::kCardFile, reports::kCardDepths[0].label));
  });
  registerAtEverySize(bench, "BM_CardReport_Floor", cardFloor);
}

}  // namespace almanor::bench
