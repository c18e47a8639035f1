// The cold start: the almanor program run headless on the data folder,
// showing the week of 15 June 2020 and ending, against a process that opens
// the floor's file and reads that week's rows.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_days.h"
#include "bench/bench_rows.h"
#include "bench/benchmarks.h"
#include "bench/workbench.h"

extern char** environ;

namespace almanor::bench {
namespace {

namespace fs = std::filesystem;

// Runs `program` with `args` to its end, its output into `log`, with the
// environment of this process and `settings` over it.
Status runProcess(const fs::path& program, const std::vector<std::string>& args,
                  const std::vector<std::string>& settings, const fs::path& log) {
  // argv and envp point into the strings of `words` and `environment`, so both vectors are filled
  // completely before any pointer is taken and must stay unchanged until posix_spawn returns.
  std::vector<std::string> words = {program.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // The settings go in ahead of the inherited variables: when a name is present twice, a getenv
  // that stops at the first match gets the value set here.
  std::vector<std::string> environment(settings);
  for (char** setting = environ; *setting; ++setting) environment.emplace_back(*setting);
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (std::string& setting : environment) envp.push_back(setting.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The order counts: descriptor 1 is opened on the log first, then 2 becomes a copy of it, so
  // output and errors share one file. O_TRUNC leaves the log with the latest run only.
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return fail("Cannot start " + program.string());
  int status = 0;
  if (waitpid(child, &status, 0) != child) return fail("Lost " + program.string());
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  // The log is read back only after a failed run, so that the error carries the program's own
  // output.
  std::ifstream in(log);
  std::ostringstream output;
  output << in.rdbuf();
  return fail(program.filename().string() + " ended with status " + std::to_string(status) + ":\n" +
              output.str());
}

Status writeScript(const fs::path& file) {
  std::ofstream out(file, std::ios::trunc);
  out << "start alm.FDL\n"
      << "expect active Almanor\n"
      << "expect value Almanor Mon_day " << benchMonday().day() << "\n";
  // Closing flushes the buffer, so a write that fails late, as on a full disk, still shows in the
  // test below.
  out.close();
  if (!out) return fail("Cannot write " + file.string());
  return {};
}

void coldStart(benchmark::State& state, Workbench& bench) {
  const auto& data = bench.data(state.range(0));
  if (!usable(state, data)) return;
  // The planner in this process must let go of the folder before the program started below opens
  // it. This and the script's writing stay outside the timed loop.
  bench.closePlanner(state.range(0));
  const fs::path script = data->folder.parent_path() / "cold-start.alm";
  if (!usable(state, writeScript(script))) return;
  const std::vector<std::string> args = {"--data", data->folder.string(), "--script",
                                         script.string()};
  const std::vector<std::string> settings = {"ALMANOR_TODAY=" + isoDate(benchToday()),
                                             "QT_QPA_PLATFORM=offscreen"};
  const fs::path log = data->folder.parent_path() / "cold-start.log";
  for ([[maybe_unused]] auto _ : state) {
    if (!usable(state, runProcess(bench.programs() / "almanor", args, settings, log))) return;
  }
}

// Goes through the same runProcess as coldStart, so spawning, logging and waiting weigh on both
// figures. It reads the floor's own file, not the planner's folder, and so closes no planner.
void coldStartFloor(benchmark::State& state, Workbench& bench) {
  const auto& data = bench.data(state.range(0));
  if (!usable(state, data)) return;
  const std::vector<std::string> args = {data->floorDiary.string(), isoDate(benchMonday()),
                                         isoDate(benchSunday())};
  const fs::path log = data->folder.parent_path() / "floor-start.log";
  for ([[maybe_unused]] auto _ : state) {
    if (!usable(state, runProcess(bench.programs() / "almanor-bench-floor-start", args, {}, log)))
      return;
  }
}

}  // namespace

// The floor's name must be the benchmark's name plus "_Floor", since the report pairs the two by
// it.
void registerStartBenchmarks(Workbench& bench) {
  registerAtEverySize(bench, "BM_ColdStart", coldStart);
  registerAtEverySize(bench, "BM_ColdStart_Floor", coldStartFloor);
}

}  // namespace almanor::bench
