/*
 * Prints the usual console output while the benchmarks run and keeps one wall time for each
 * benchmark name and size. Once all runs are over, it sets these figures beside their floors in a
 * table, checks them against the goals and lists the file sizes. A floor is found by name alone,
 * so a benchmark and its floor must follow the same naming. What was not measured shows as missing
 * and stops nothing.
 */
#include "bench/ratio_reporter.h"

#include <cstdio>
#include <optional>
#include <ostream>
#include <string_view>

#include "bench/workbench.h"

namespace almanor::bench {
namespace {

// The goals look figures up at exactly these sizes; a run that leaves one out gets "not measured"
// for the goals that need it.
constexpr std::int64_t kSmall = 1000;
constexpr std::int64_t kLarge = 1000000;
constexpr std::string_view kFloor = "_Floor";

// The gestures held to 3x their floor at a million appointments.
constexpr std::string_view kGestures[] = {"BM_ColdStart",
                                          "BM_WeekSwitch",
                                          "BM_OpenAppointment",
                                          "BM_PostAppointment",
                                          "BM_CalendarReport_Prepare",
                                          "BM_CardReport_Prepare"};

// BM_CalendarReport_Layout and BM_CalendarReport_Prepare share
// BM_CalendarReport_Floor.
std::string floorOf(std::string_view name) {
  // The search starts at 3 to pass the underscore of "BM_". BM_CalendarReport_Layout is cut to
  // BM_CalendarReport, while BM_WeekSwitch has no further underscore and is kept whole; then
  // "_Floor" is added.
  const std::size_t part = name.find('_', 3);
  return std::string(name.substr(0, part)) + std::string(kFloor);
}

double milliseconds(const benchmark::BenchmarkReporter::Run& run) {
  // The adjusted time is per iteration in the run's own unit, and the multiplier is how many of
  // that unit make a second: 2500 us * 1e3 / 1e6 = 2.5 ms.
  return run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
}

std::string formatted(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string verdict(std::optional<double> value, double limit, std::string_view unit = "") {
  if (!value) return "not measured";
  // Reaching the limit exactly still meets it. The unrounded value is compared, so 3.004 against 3
  // prints as 3.00 and MISSED.
  return formatted("%.2f", *value) + std::string(unit) + (*value <= limit ? "  met" : "  MISSED");
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    // A failed run leaves no figure, so its time cannot enter a ratio.
    if (run.error_occurred) continue;
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    // Of the aggregates over repetitions only the median is a figure to keep; mean and deviation
    // are dropped.
    if (run.run_type == Run::RT_Aggregate && !median) continue;
    const std::string& name = run.run_name.function_name;
    // Must come before the lookup below, which inserts the name. order_ keeps the names as they
    // were first reported, for the table's rows.
    if (!figures_.contains(name)) order_.push_back(name);
    // The size is the benchmark's argument in text form. std::stoll throws on text without a
    // leading number, so benchmarks need the size as their first argument.
    Figure& kept = figures_[name][std::stoll(run.run_name.args)];
    // A median is not overwritten by a single run. Without one, the last repetition reported
    // stays.
    if (kept.median && !median) continue;
    kept = {milliseconds(run), median};
  }
}

// Null when the benchmark did not run at that size or failed there; callers turn that into "-" or
// "not measured".
const RatioReporter::Figure* RatioReporter::figure(const std::string& name,
                                                   std::int64_t size) const {
  const auto named = figures_.find(name);
  if (named == figures_.end()) return nullptr;
  const auto sized = named->second.find(size);
  return sized == named->second.end() ? nullptr : &sized->second;
}

void RatioReporter::Finalize() {
  // The comparisons wait until here because a benchmark and its floor are reported separately, and
  // both are needed.
  ConsoleReporter::Finalize();
  std::ostream& out = GetOutputStream();
  printTable(out);
  printGoals(out);
  printFiles(out);
}

void RatioReporter::printTable(std::ostream& out) const {
  out << "\nWall time in ms beside the floor (plain SQLite doing the same data work)\n";
  char line[160];
  std::snprintf(line, sizeof line, "%-32s %12s %12s %12s %8s\n", "benchmark", "appointments",
                "ours", "floor", "ratio");
  out << line;
  for (const std::string& name : order_) {
    // Floors have no row of their own; they fill a column in the rows of the benchmarks they
    // belong to.
    if (name.ends_with(kFloor)) continue;
    for (const auto& [size, ours] : figures_.at(name)) {
      const Figure* floor = figure(floorOf(name), size);
      // The temporary strings behind c_str() live until the end of this whole call, long enough
      // for snprintf to copy them.
      std::snprintf(
          line, sizeof line, "%-32s %12lld %12.3f %12s %8s\n", name.c_str(),
          static_cast<long long>(size), ours.milliseconds,
          floor ? formatted("%.3f", floor->milliseconds).c_str() : "-",
          floor ? formatted("%.1f", ours.milliseconds / floor->milliseconds).c_str() : "-");
      out << line;
    }
  }
}

void RatioReporter::printGoals(std::ostream& out) const {
  // Each side has its own size, so the same helper compares a benchmark with its floor and with
  // itself at another size. With 12 ms against 5 ms it gives 2.4; if either figure is missing it
  // gives nothing.
  auto ratio = [this](const std::string& a, std::int64_t sizeA, const std::string& b,
                      std::int64_t sizeB) -> std::optional<double> {
    const Figure* x = figure(a, sizeA);
    const Figure* y = figure(b, sizeB);
    if (!x || !y) return std::nullopt;
    return x->milliseconds / y->milliseconds;
  };
  out << "\nGoals at 1,000,000 appointments\n";
  for (std::string_view gesture : kGestures) {
    const std::string name(gesture);
    out << "  " << name
        << " within 3x its floor: " << verdict(ratio(name, kLarge, floorOf(name), kLarge), 3)
        << "\n";
  }
  // Growth goals: the large size is divided by the small one of the same benchmark, with no floor
  // involved.
  out << "  BM_ColdStart within 2x the start at 1,000: "
      << verdict(ratio("BM_ColdStart", kLarge, "BM_ColdStart", kSmall), 2) << "\n";
  for (const char* name : {"BM_OpenAppointment", "BM_PostAppointment"}) {
    out << "  " << name
        << " within 1.5x the same at 1,000: " << verdict(ratio(name, kLarge, name, kSmall), 1.5)
        << "\n";
  }
  // The calendar's layout, and the whole report as `almanor report` makes it.
  struct TimedGoal {
    const char* benchmark;
    // Only printed, to tell the reader which layout is meant; the figure is found by the
    // benchmark's name.
    const char* layout;
    double seconds;
  };
  for (const TimedGoal& goal : {TimedGoal{"BM_CalendarReport_Layout", "ALMCTP", 2},
                                TimedGoal{"BM_CalendarReport", "ALMCTP", 2},
                                TimedGoal{"BM_CalendarReport_Descriptions", "ALMCDP", 3}}) {
    const Figure* timed = figure(goal.benchmark, kLarge);
    // Figures are in milliseconds and these limits in seconds: 1800 ms becomes 1.80 s and meets a
    // limit of 2.
    out << "  " << goal.benchmark << " (" << goal.layout << ") within " << goal.seconds << " s: "
        << verdict(timed ? std::optional<double>(timed->milliseconds / 1000) : std::nullopt,
                   goal.seconds, " s")
        << "\n";
  }
  // File sizes come from the workbench, not from timed runs. If the large data set was not used,
  // this goal prints no line at all.
  for (const auto& [size, data] : bench_.usedData()) {
    if (size != kLarge) continue;
    out << "  DIARY.DB within 1.5x the floor's file: "
        << verdict(
               static_cast<double>(data->diaryBytes) / static_cast<double>(data->floorDiaryBytes),
               1.5)
        << "\n";
  }
}

void RatioReporter::printFiles(std::ostream& out) const {
  out << "\nFiles (bytes)\n";
  char line[160];
  for (const auto& [size, data] : bench_.usedData()) {
    std::snprintf(line, sizeof line, "  %8lld appointments: DIARY.DB %12ju, floor %12ju\n",
                  static_cast<long long>(size), data->diaryBytes, data->floorDiaryBytes);
    out << line;
  }
}

}  // namespace almanor::bench
