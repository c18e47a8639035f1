// almanor-bench: every benchmark of the project, each beside its floor, at
// 1,000, 100,000 and 1,000,000 appointments. Google Benchmark's options
// apply (--benchmark_filter=BM_WeekSwitch, --benchmark_repetitions=5 ...).

#include <unistd.h>

#include <QGuiApplication>
#include <filesystem>

#include "bench/benchmarks.h"
#include "bench/ratio_reporter.h"
#include "bench/workbench.h"

int main(int argc, char** argv) {
  using namespace almanor::bench;
  namespace fs = std::filesystem;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The report engine measures and paints text with Qt, on no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);

  Workbench bench(fs::temp_directory_path() / "almanor-bench-data",
                  fs::read_symlink("/proc/self/exe").parent_path());
  registerStartBenchmarks(bench);
  registerGestureBenchmarks(bench);
  registerReportBenchmarks(bench);
  RatioReporter reporter(bench, isatty(STDOUT_FILENO) != 0);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
