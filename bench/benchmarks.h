#pragma once
// The benchmarks of almanor-bench, registered in the order they run: the
// processes first, while no planner of this process holds the data folders.

namespace almanor::bench {

class Workbench;

void registerStartBenchmarks(Workbench& bench);
void registerGestureBenchmarks(Workbench& bench);
void registerReportBenchmarks(Workbench& bench);

}  // namespace almanor::bench
