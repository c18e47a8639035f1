#include "tests/soak/soak_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iostream>
#include <ostream>
#include <string_view>
#include <thread>

#include "tests/soak/generator.h"
#include "tests/soak/live_run.h"
#include "tests/soak/run_checks.h"
#include "tests/soak/seed_script.h"
#include "tests/soak/shrink.h"

namespace almanor::soak {
namespace {

using tables::Finding;
using Clock = std::chrono::steady_clock;

void writeScript(const std::filesystem::path& file, const std::string& origin,
                 const Finding& finding, const std::vector<std::string>& lines) {
  std::ofstream script(file);
  script << "# " << origin << ", shrunk to the lines below.\n"
         << "# " << tables::describe(finding) << "\n"
         << "# Replay: almanor-soak --replay " << file.filename().string()
         << " (prints the finding), or\n"
         << "# ALMANOR_TODAY=1994-08-16 almanor --data EMPTY_FOLDER --script "
         << file.filename().string() << ", then almanor --check --data EMPTY_FOLDER.\n";
  for (const std::string& line : lines) script << line << "\n";
}

// A gesture that takes this long holds the program: a hang.
constexpr std::chrono::seconds kHang{60};
// The notes in the journal while a finding is shrunk, which takes its time.
constexpr std::string_view kShrinking = "# shrinking a finding";
constexpr std::string_view kGenerating = "# going on";

// Waits for the child; one that runs past `deadline` is killed (SIGKILL).
// The wait status, or nothing when the child could not be waited for.
std::optional<int> waitFor(pid_t child, Clock::time_point deadline) {
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) {
      if (WIFSIGNALED(status)) removeScratchFoldersOf(child);
      return status;
    }
    if (done < 0) return std::nullopt;
    if (Clock::now() >= deadline) ::kill(child, SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Replays the candidates side by side, each in a child process of its own
// (so a crash of one is only that candidate's); `failed` reads each child's
// wait status. A child exits 1 when it shows a wanted finding, 0 when not;
// one that takes longer than a replay of its lines can (a hang) is killed.
std::vector<bool> replayApart(const Setup& setup, const std::vector<Lines>& candidates,
                              const Wanted& wanted, const std::function<bool(int)>& failed) {
  std::cout.flush();
  std::vector<pid_t> children;
  std::vector<Clock::time_point> deadlines;
  for (const Lines& lines : candidates) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(replay(setup, lines, wanted) ? 1 : 0);
    children.push_back(child);
    deadlines.push_back(Clock::now() + kHang +
                        std::chrono::milliseconds(5 * static_cast<std::int64_t>(lines.size())));
  }
  std::vector<bool> results;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const auto status = children[i] > 0 ? waitFor(children[i], deadlines[i]) : std::nullopt;
    results.push_back(status && failed(*status));
  }
  return results;
}

bool showedFinding(int status) {
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

// Shrinks `run` (of which the first `passing` lines pass) while `fail`
// holds, with `head` lines of set-up kept if it can; the lines left.
Lines shrink(const Lines& run, std::size_t passing, std::size_t head, const Trials& fail,
             std::chrono::seconds time, std::ostream& out) {
  std::size_t replays = 0;
  const Trials counted = [&](const std::vector<Lines>& candidates) {
    replays += candidates.size();
    return fail(candidates);
  };
  const std::size_t width = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
  if (!counted({run}).front()) {
    out << "soak: the run does not fail again when replayed; the whole run is written out"
        << std::endl;
    return run;
  }
  Lines lines = run;
  lines.resize(shortestFailingPrefix(lines, passing, counted, width));
  out << "soak: the shortest failing prefix has " << lines.size() << " lines" << std::endl;
  lines = keepHeadAndEnd(lines, head, counted, width);
  lines = dropWhileFailing(lines, counted, Clock::now() + time, width);
  out << "soak: shrunk to " << lines.size() << " lines in " << replays << " replays" << std::endl;
  return lines;
}

// Shrinks the run to the fault of `found` and writes it to `file`.
void shrinkAndWrite(const Setup& setup, const Lines& run, std::size_t passing, std::size_t head,
                    const Finding& found, std::chrono::seconds time,
                    const std::filesystem::path& file, const std::string& origin,
                    std::ostream& out) {
  const std::string fault = faultOf(found);
  const Wanted same = [&](const Finding& f) { return faultOf(f) == fault; };
  const Trials fail = [&](const std::vector<Lines>& candidates) {
    return replayApart(setup, candidates, same, showedFinding);
  };
  const Lines lines = shrink(run, passing, head, fail, time, out);
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  const auto last = replay(setup, lines, same);
  writeScript(file, origin, last ? *last : found, lines);
  out << "soak: written to " << file.string() << std::endl;
}

// A run that killed the process: shrunk to the lines that still kill a
// replay with the same signal.
void shrinkCrash(const Setup& setup, const Settings& settings, const Lines& run, int signal,
                 std::ostream& out) {
  const Finding crash{"the program", "",
                      signal == SIGKILL ? "it hung: a gesture ran for more than " +
                                              std::to_string(kHang.count()) + " s"
                                        : "it crashed (signal " + std::to_string(signal) + ")"};
  out << "soak: seed " << settings.seed << ": " << tables::describe(crash) << " after "
      << run.size() << " lines" << std::endl;
  const Wanted none = [](const Finding&) { return false; };
  const Trials fail = [&](const std::vector<Lines>& candidates) {
    return replayApart(setup, candidates, none, [&](int status) {
      return WIFSIGNALED(status) && WTERMSIG(status) == signal;
    });
  };
  // The last line of the journal is the one that crashed or hung.
  const Lines lines =
      shrink(run, run.empty() ? 0 : run.size() - 1, seedScript(settings.emptyStart).size(), fail,
             settings.shrinkTime, out);
  const auto file = settings.found / ("seed-" + std::to_string(settings.seed) + "-crash.script");
  std::filesystem::create_directories(settings.found);
  writeScript(file, "A crash found by the soak test with seed " + std::to_string(settings.seed),
              crash, lines);
  out << "soak: written to " << file.string() << std::endl;
}

// The soak in this process; `journal` receives every line as it runs.
int soakHere(const Setup& setup, const Settings& settings, const std::filesystem::path& journal,
             std::ostream& out) {
  const auto began = Clock::now();
  Generator generator(setup, settings, journal);
  if (auto failed = generator.seed()) {
    out << "soak: " << failed->problem << std::endl;
    return 1;
  }
  std::vector<std::string> reported;  // the kinds of fault found so far
  const Wanted fresh = [&](const Finding& f) {
    return std::find(reported.begin(), reported.end(), faultOf(f)) == reported.end();
  };
  for (;;) {
    const Progress& progress = generator.runUntilFinding(fresh, out);
    if (!progress.finding) break;
    const Finding& found = *progress.finding;
    out << "soak: seed " << settings.seed << ": a finding after " << progress.gestures
        << " gestures (" << progress.lines.size() << " lines):\n  "
        << (found.file.empty() ? found.problem : tables::describe(found)) << std::endl;
    if (found.file.empty()) break;  // the run itself went wrong: nothing to shrink
    reported.push_back(faultOf(found));
    generator.note(kShrinking);
    const auto file = settings.found / ("seed-" + std::to_string(settings.seed) + "-" +
                                        std::to_string(progress.gestures) + ".script");
    shrinkAndWrite(setup, progress.lines, progress.checkedLines,
                   seedScript(settings.emptyStart).size(), found, settings.shrinkTime, file,
                   "Found by the soak test with seed " + std::to_string(settings.seed) + " after " +
                       std::to_string(progress.gestures) + " gestures",
                   out);
    generator.note(kGenerating);
    out << "soak: the run goes on" << std::endl;
  }
  const Progress& progress = generator.progress();
  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  const bool stopped = progress.finding && progress.finding->file.empty();
  out << "soak: seed " << settings.seed << ": " << progress.gestures << " gestures ("
      << progress.notRun << " could not run), " << reported.size()
      << (reported.size() == 1 ? " finding" : " findings") << (stopped ? ", stopped early" : "")
      << " (" << static_cast<long>(seconds) << " s)" << std::endl;
  return reported.empty() && !stopped ? 0 : 1;
}

// The last line of the journal, read from its end.
std::string lastLine(const std::filesystem::path& journal) {
  std::ifstream in(journal, std::ios::ate);
  const std::streamoff size = in.tellg();
  in.seekg(std::max<std::streamoff>(0, size - 512));
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last;
}

// Waits for the run's child. While it generates, a journal that stops
// growing for longer than a hang means a gesture holds the program: the
// child is killed (SIGKILL). While it shrinks a finding it may take its time.
int watch(pid_t child, const std::filesystem::path& journal) {
  std::uintmax_t size = 0;
  auto grew = Clock::now();
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child && WIFSIGNALED(status)) removeScratchFoldersOf(child);
    if (done == child || done < 0) return status;
    std::error_code error;
    const std::uintmax_t now = std::filesystem::file_size(journal, error);
    if ((!error && now != size) || lastLine(journal) == kShrinking) {
      size = now;
      grew = Clock::now();
    }
    if (Clock::now() - grew > kHang) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      removeScratchFoldersOf(child);
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

}  // namespace

int soak(const Setup& setup, const Settings& settings, std::ostream& out) {
  out << "soak: seed " << settings.seed << ", " << settings.gestures << " gestures in batches of "
      << settings.batch << std::endl;
  std::filesystem::create_directories(settings.found);
  const std::filesystem::path journal =
      settings.allLines.empty()
          ? settings.found / ("seed-" + std::to_string(settings.seed) + "-run.lines")
          : settings.allLines;
  // The run goes on in a child process, so that a crash of the planner is a
  // finding too: its lines are in the journal.
  out.flush();
  const pid_t child = ::fork();
  if (child == 0) {
    const int status = soakHere(setup, settings, journal, out);
    out.flush();
    ::_exit(status);
  }
  if (child < 0) return soakHere(setup, settings, journal, out);
  const int status = watch(child, journal);
  if (WIFEXITED(status)) {
    if (settings.allLines.empty()) std::filesystem::remove(journal);
    return WEXITSTATUS(status);
  }
  Lines lines;
  std::ifstream in(journal);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  shrinkCrash(setup, settings, lines, WTERMSIG(status), out);
  return 1;
}

int shrinkScript(const Setup& setup, const std::vector<std::string>& lines,
                 std::chrono::seconds time, const std::filesystem::path& file, std::ostream& out) {
  const Wanted any = [](const Finding&) { return true; };
  const auto found = replay(setup, lines, any);
  if (!found) {
    out << "soak: the script shows no finding" << std::endl;
    return 0;
  }
  out << "soak: " << tables::describe(*found) << std::endl;
  std::size_t head = 0;  // the script's own set-up: up to the first line the soak chose
  while (head < lines.size() && lines[head] != "# The soak's gestures.") ++head;
  shrinkAndWrite(setup, lines, 0, head == lines.size() ? 0 : head + 1, *found, time, file,
                 "A script shrunk by the soak test", out);
  return 1;
}

}  // namespace almanor::soak
