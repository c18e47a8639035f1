/*
 * Keeps what benchmarks of one size share and registers them at the three sizes. preparedOnce goes
 * through planner, which takes its folder from the shelf, so the first call for a size does the
 * costly work and later ones find it done. Errors travel back as results until usable turns them
 * into a skipped benchmark.
 */
#include "bench/workbench.h"

namespace almanor::bench {

// shelf_ is declared before programs_, so it is built from `programs` before the move empties that
// path.
Workbench::Workbench(std::filesystem::path dataRoot, std::filesystem::path programs)
    : shelf_(std::move(dataRoot), programs / ".." / "share" / "almanor" / "layouts"),
      programs_(std::move(programs)) {}

Result<PlannerSession*> Workbench::planner(std::int64_t appointments) {
  if (auto running = planners_.find(appointments); running != planners_.end())
    return running->second.get();
  const auto& data = shelf_.data(appointments);
  if (!data) return data.error();
  auto started = PlannerSession::start(data->folder);
  if (!started) return started.error();
  // The map owns the session; the pointer handed out holds until closePlanner erases the entry.
  return planners_.emplace(appointments, std::move(*started)).first->second.get();
}

Status Workbench::preparedOnce(std::int64_t appointments, const std::string& report,
                               const std::function<Status(table::TableSpace&)>& prepare) {
  if (prepared_.contains({appointments, report})) return {};
  auto session = planner(appointments);
  if (!session) return session.error();
  if (Status done = prepare((*session)->tables()); !done) return done;
  // Noted only after success, so a failed preparation is tried again at the next call.
  prepared_.emplace(appointments, report);
  return {};
}

std::map<std::int64_t, const BenchData*> Workbench::usedData() const {
  return shelf_.ready();
}

// The registered lambda refers to `bench`, which must outlive the benchmark run. Real time is
// measured because the work of a child process does not count in this process's CPU time.
benchmark::internal::Benchmark* registerAtEverySize(Workbench& bench, const std::string& name,
                                                    BenchBody body) {
  return benchmark::RegisterBenchmark(
             name.c_str(),
             [&bench, body = std::move(body)](benchmark::State& state) { body(state, bench); })
      ->Arg(1000)
      ->Arg(100000)
      ->Arg(1000000)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

bool usable(benchmark::State& state, const Status& status) {
  if (status) return true;
  // SkipWithError does not leave the benchmark's loop, so the caller has to return on false.
  state.SkipWithError(status.error().message.c_str());
  return false;
}

}  // namespace almanor::bench
