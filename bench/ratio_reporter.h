#pragma once
// The console report of almanor-bench, followed by the table of every
// figure beside its floor (BM_X/size against BM_X_Floor/size, medians when
// the runs are repeated), the goals met and missed, and the file sizes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace almanor::bench {

class Workbench;

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // `color`: the console's figures in colour (a terminal).
  RatioReporter(const Workbench& bench, bool color)
      : ConsoleReporter(color ? OO_ColorTabular : OO_Tabular), bench_(bench) {}

  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  struct Figure {
    double milliseconds = 0;
    bool median = false;
  };
  // Wall time of a benchmark at a size.
  const Figure* figure(const std::string& name, std::int64_t size) const;
  void printTable(std::ostream& out) const;
  void printGoals(std::ostream& out) const;
  void printFiles(std::ostream& out) const;

  const Workbench& bench_;
  std::map<std::string, std::map<std::int64_t, Figure>> figures_;
  std::vector<std::string> order_;  // the benchmarks in the order they ran
};

}  // namespace almanor::bench
