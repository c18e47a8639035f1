#pragma once
// What the benchmarks share in one run: the data of each size, the planner
// running in this process on each size's folder, and the programs of the
// build they start as processes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "bench/bench_data.h"
#include "bench/planner_session.h"

namespace almanor::bench {

class Workbench {
 public:
  // `programs`: the build's bin folder (almanor, the floor's start-up program).
  Workbench(std::filesystem::path dataRoot, std::filesystem::path programs);

  const Result<BenchData>& data(std::int64_t appointments) { return shelf_.data(appointments); }
  // The planner on the folder of that size, started on first use and kept;
  // every in-process benchmark of the size works through its tables.
  Result<PlannerSession*> planner(std::int64_t appointments);
  // Ends the planner of that size, before another process uses its folder.
  void closePlanner(std::int64_t appointments) { planners_.erase(appointments); }

  // Runs `prepare` on the planner's tables of that size the first time a
  // report of that name needs its rows in this run.
  Status preparedOnce(std::int64_t appointments, const std::string& report,
                      const std::function<Status(table::TableSpace&)>& prepare);

  const std::filesystem::path& programs() const { return programs_; }
  // The sizes whose data this run used, for the file sizes in the summary.
  std::map<std::int64_t, const BenchData*> usedData() const;

 private:
  DataShelf shelf_;
  std::filesystem::path programs_;
  std::map<std::int64_t, std::unique_ptr<PlannerSession>> planners_;
  std::set<std::pair<std::int64_t, std::string>> prepared_;
};

// A benchmark at 1,000, 100,000 and 1,000,000 appointments, in wall time.
using BenchBody = std::function<void(benchmark::State&, Workbench&)>;
benchmark::internal::Benchmark* registerAtEverySize(Workbench& bench, const std::string& name,
                                                    BenchBody body);

// Stops the benchmark with the error; false then.
bool usable(benchmark::State& state, const Status& status);
template <class T>
bool usable(benchmark::State& state, const Result<T>& result) {
  return usable(state, result ? Status() : Status(result.error()));
}

}  // namespace almanor::bench
