#include "tests/soak/soak_run.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iostream>
#include <map>
#include <ostream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "host/form/engine.h"
#include "host/form/form.h"
#include "host/form/form_object.h"
#include "host/script/line_tokenizer.h"
#include "host/script/script_user_interface.h"
#include "tests/soak/gesture_source.h"
#include "tests/soak/live_run.h"
#include "tests/soak/seed_script.h"
#include "tests/soak/shrink.h"
#include "tests/soak/window_check.h"

namespace almanor::soak {
namespace {

using tables::Finding;
using Clock = std::chrono::steady_clock;

std::vector<std::string> wordsOf(const std::string& line) {
  auto words = script::tokenizeLine(line);
  return words ? *words : std::vector<std::string>{};
}

bool isGesture(const std::vector<std::string>& words) {
  return !words.empty() && !sameName(words[0], "answer") && !sameName(words[0], "expect");
}

std::optional<Finding> firstWanted(const std::vector<Finding>& findings, const Wanted& wanted) {
  for (const Finding& finding : findings)
    if (wanted(finding)) return finding;
  return std::nullopt;
}

// The windows after a line: the lists always; after a gesture that ran (the
// driver reported nothing) also the record the companion follows.
std::optional<Finding> windowsAfter(LiveRun& run, const std::string& line, bool ran,
                                    const Wanted& wanted) {
  const std::vector<std::string> words = wordsOf(line);
  if (!isGesture(words)) return std::nullopt;
  const LastGesture gesture{ran ? words : std::vector<std::string>{}, run.boxShown()};
  return firstWanted(checkWindows(run.engine(), run.tables(), gesture), wanted);
}

std::optional<Finding> windowsAfter(LiveRun& run, const std::string& line, const Wanted& wanted) {
  const bool ran = run.takeReport().empty();
  return windowsAfter(run, line, ran, wanted);
}

// The week tables follow DIARY.DB and the stored week once the user is
// back in the main window: while the appointment form or the reports form
// is shown (both catch the main window up when they are left), or another
// window is in front, they may lag behind.
bool weekTablesDue(form::Engine& engine) {
  const form::Form* active = engine.active();
  if (active == nullptr || active->title() != "Almanor") return false;
  for (const form::Form* f : engine.forms()) {
    const bool catchesUp = f->title() == "Calendar" || f->title() == "Almanor Reports";
    if (catchesUp && f->window().visible) return false;
  }
  return true;
}

bool isWeekTable(const std::string& file) {
  static constexpr std::array<std::string_view, 7> kWeekTables = {
      "MON.DB", "TUE.DB", "WED.DB", "THU.DB", "FRI.DB", "SAT.DB", "SUN.DB"};
  return std::find(kWeekTables.begin(), kWeekTables.end(), file) != kWeekTables.end();
}

std::optional<Finding> dataAfter(LiveRun& run, const Wanted& wanted) {
  const bool due = weekTablesDue(run.engine());
  return firstWanted(tables::checkDataFolder(run.tables()),
                     [&](const Finding& f) { return (due || !isWeekTable(f.file)) && wanted(f); });
}

// What makes two findings the same fault: the table and the problem, with
// the numbers (signs and points included) and the quoted texts left out (a
// shorter run holds other ones).
std::string faultOf(const Finding& finding) {
  std::string kind = finding.file + ":";
  bool inQuotes = false;
  bool inNumber = false;
  for (std::size_t i = 0; i < finding.problem.size(); ++i) {
    const char c = finding.problem[i];
    const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
    const bool next = i + 1 < finding.problem.size() &&
                      std::isdigit(static_cast<unsigned char>(finding.problem[i + 1])) != 0;
    if (c == '"') {
      inQuotes = !inQuotes;
      kind += c;
      continue;
    }
    if (inQuotes) continue;
    const bool number = digit || ((c == '-' || c == '.' || c == '/') && (inNumber || next));
    if (number && !inNumber) kind += '#';
    inNumber = number;
    if (!number) kind += c;
  }
  return kind;
}

// Boxes of the last gesture that found no answer (a caption never seen, or
// more boxes of one caption than answers queued) took the driver's safe
// answer; the answers are written before the gesture, so that the script
// replays the same. Returns the lines to insert, learning the captions.
std::vector<std::string> unansweredBoxes(GestureSource& source,
                                         const script::ScriptUserInterface& ui,
                                         std::size_t boxesBefore,
                                         const std::map<std::string, std::size_t>& queued) {
  std::vector<std::string> lines;
  std::map<std::string, std::size_t> seen;
  const auto& boxes = ui.boxes();
  for (std::size_t i = boxesBefore; i < boxes.size(); ++i) {
    const script::ShownBox& box = boxes[i];
    source.learn(box);
    const auto had = queued.find(box.caption);
    if (++seen[box.caption] > (had == queued.end() ? 0 : had->second))
      lines.push_back("answer " + quoted(box.caption) + " " + box.answer);
  }
  return lines;
}

std::map<std::string, std::size_t> queuedByCaption(const script::ScriptUserInterface& ui) {
  std::map<std::string, std::size_t> counts;
  for (const auto& answer : ui.queuedAnswers()) ++counts[answer.caption];
  return counts;
}

// So many gestures in a row with the focus held in one field by a value it
// refused: the user is caught where the gestures cannot mend it.
constexpr std::size_t kStuck = 500;

// Where a run stands: its lines so far and what it found last.
struct Progress {
  std::vector<std::string> lines;
  std::size_t gestures = 0;
  std::size_t checkedLines = 0;  // lines up to the last check that passed
  std::size_t notRun = 0;        // gestures the driver could not run
  std::optional<Finding> finding;
};

// The generated run: the live engine, the lines so far and the user.
class Generator {
 public:
  // Every line is also written to `journal` as it runs, so that a run that
  // kills the process leaves its lines behind.
  Generator(const Setup& setup, const Settings& settings, const std::filesystem::path& journal)
      : run_(setup.forms, setup.layouts), source_(settings.seed), settings_(settings),
        journal_(journal) {}

  // Enters the seed; a finding when it cannot be entered.
  std::optional<Finding> seed() {
    if (!run_.setUp())
      return Finding{"", "", "the data folder cannot be set up: " + run_.setUp().error().message};
    for (const std::string& line : seedScript(settings_.emptyStart)) {
      record(line);
      run_.run(line);
    }
    if (std::string report = run_.takeReport(); !report.empty())
      return Finding{"", "", "the seed could not be entered:\n" + report};
    progress_.checkedLines = progress_.lines.size();
    return std::nullopt;
  }

  // Runs gestures until the count is reached or a wanted finding shows.
  const Progress& runUntilFinding(const Wanted& wanted, std::ostream& out);
  const Progress& progress() const { return progress_; }

 private:
  std::optional<Finding> step(const Wanted& wanted);
  // Whether the focus has stayed in one field with a refused value too long.
  bool stuck();

  void record(const std::string& line) {
    progress_.lines.push_back(line);
    journal_ << line << std::endl;
  }

  LiveRun run_;
  GestureSource source_;
  const Settings& settings_;
  std::ofstream journal_;
  Progress progress_;
  Clock::time_point began_ = Clock::now();
  const form::FormObject* heldBy_ = nullptr;
  std::size_t heldFor_ = 0;
};

bool Generator::stuck() {
  const form::Form* active = run_.engine().active();
  const form::FormObject* focus = active ? active->focus() : nullptr;
  if (focus == nullptr || !focus->pendingText()) focus = nullptr;
  heldFor_ = focus != nullptr && focus == heldBy_ ? heldFor_ + 1 : 0;
  heldBy_ = focus;
  return heldFor_ == kStuck;
}

std::optional<Finding> Generator::step(const Wanted& wanted) {
  for (const std::string& answer : source_.answers(run_.ui())) {
    record(answer);
    run_.run(answer);
  }
  const auto queued = queuedByCaption(run_.ui());
  const std::size_t boxesBefore = run_.ui().boxes().size();
  const std::string line = source_.gesture(run_.engine());
  // Written before it runs, since it may be the gesture that kills the run;
  // written again after the answers it turned out to need.
  const auto before = journal_.tellp();
  journal_ << line << std::endl;
  const bool answered = run_.run(line);
  const auto missing = unansweredBoxes(source_, run_.ui(), boxesBefore, queued);
  if (!missing.empty()) journal_.seekp(before);
  for (const std::string& answer : missing) record(answer);
  if (!missing.empty()) journal_ << line << std::endl;
  progress_.lines.push_back(line);
  ++progress_.gestures;
  if (!answered && missing.empty())
    return Finding{"", "", "a box took an answer that does not fit it, after: " + line};
  // A line that could not run is no fault of the planner; it is counted.
  const bool ran = run_.takeReport().empty();
  if (!ran) ++progress_.notRun;
  if (stuck())
    return Finding{"", "", "the run is stuck: for " + std::to_string(kStuck) +
                               " gestures the focus has not left a field holding a refused "
                               "value, with the status line \"" + run_.ui().current() + "\""};
  if (auto finding = windowsAfter(run_, line, ran, wanted)) return finding;
  const std::size_t done = progress_.gestures;
  if (done % settings_.batch != 0 && done != settings_.gestures) return std::nullopt;
  if (auto finding = dataAfter(run_, wanted)) return finding;
  progress_.checkedLines = progress_.lines.size();
  return std::nullopt;
}

const Progress& Generator::runUntilFinding(const Wanted& wanted, std::ostream& out) {
  progress_.finding.reset();
  while (progress_.gestures < settings_.gestures) {
    if ((progress_.finding = step(wanted))) break;
    if (progress_.gestures % 10000 == 0) {
      const double seconds = std::chrono::duration<double>(Clock::now() - began_).count();
      out << "  " << progress_.gestures << " gestures, " << static_cast<long>(seconds) << " s"
          << std::endl;
    }
  }
  return progress_;
}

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

}  // namespace

std::optional<Finding> replay(const Setup& setup, const std::vector<std::string>& lines,
                              const Wanted& wanted) {
  LiveRun run(setup.forms, setup.layouts);
  if (!run.setUp()) return Finding{"", "", "the data folder cannot be set up"};
  for (const std::string& line : lines) {
    const bool answered = run.run(line);
    if (auto finding = windowsAfter(run, line, wanted)) return finding;
    if (!answered) break;  // the driver stops the script here
  }
  return dataAfter(run, wanted);
}

namespace {

// Replays the candidates side by side, each in a child process of its own
// (so a crash of one is only that candidate's); `failed` reads each child's
// wait status. A child exits 1 when it shows a wanted finding, 0 when not.
std::vector<bool> replayApart(const Setup& setup, const std::vector<Lines>& candidates,
                              const Wanted& wanted, const std::function<bool(int)>& failed) {
  std::cout.flush();
  std::vector<pid_t> children;
  for (const Lines& lines : candidates) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(replay(setup, lines, wanted) ? 1 : 0);
    children.push_back(child);
  }
  std::vector<bool> results;
  for (pid_t child : children) {
    int status = 0;
    const bool waited = child > 0 && ::waitpid(child, &status, 0) == child;
    results.push_back(waited && failed(status));
  }
  return results;
}

bool showedFinding(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 1; }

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
  const Finding crash{"the program", "", "it crashed (signal " + std::to_string(signal) + ")"};
  out << "soak: seed " << settings.seed << ": " << tables::describe(crash) << " after "
      << run.size() << " lines" << std::endl;
  const Wanted none = [](const Finding&) { return false; };
  const Trials fail = [&](const std::vector<Lines>& candidates) {
    return replayApart(setup, candidates, none, [&](int status) {
      return WIFSIGNALED(status) && WTERMSIG(status) == signal;
    });
  };
  const Lines lines = shrink(run, 0, seedScript(settings.emptyStart).size(), fail,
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
    const auto file = settings.found / ("seed-" + std::to_string(settings.seed) + "-" +
                                        std::to_string(progress.gestures) + ".script");
    shrinkAndWrite(setup, progress.lines, progress.checkedLines,
                   seedScript(settings.emptyStart).size(), found, settings.shrinkTime, file,
                   "Found by the soak test with seed " + std::to_string(settings.seed) +
                       " after " + std::to_string(progress.gestures) + " gestures",
                   out);
    out << "soak: the run goes on" << std::endl;
  }
  const Progress& progress = generator.progress();
  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  const bool stopped = progress.finding && progress.finding->file.empty();
  out << "soak: seed " << settings.seed << ": " << progress.gestures << " gestures ("
      << progress.notRun << " could not run), "
      << reported.size() << (reported.size() == 1 ? " finding" : " findings")
      << (stopped ? ", stopped early" : "") << " (" << static_cast<long>(seconds) << " s)"
      << std::endl;
  return reported.empty() && !stopped ? 0 : 1;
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
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return soakHere(setup, settings, journal, out);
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
