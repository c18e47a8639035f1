/*
 * Judges a run between its lines and reduces the findings to the first one the caller wants.
 * windowsAfter() splits the line into words and checks the windows through the run's second set of
 * tables, while dataAfter() checks the folder and leaves out the week tables while they may lag.
 * replay() ties both together: windows after each line, data once at the end. faultOf() gives
 * findings of different runs a common key.
 */
#include "tests/soak/run_checks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "host/form/engine.h"
#include "host/form/form.h"
#include "host/script/line_tokenizer.h"
#include "tests/soak/live_run.h"
#include "tests/soak/window_check.h"

namespace almanor::soak {

using tables::Finding;

namespace {

// A line that cannot be split comes back as no words, which isGesture() takes for no gesture.
std::vector<std::string> wordsOf(const std::string& line) {
  auto words = script::tokenizeLine(line);
  return words ? *words : std::vector<std::string>{};
}

bool isGesture(const std::vector<std::string>& words) {
  return !words.empty() && !sameName(words[0], "answer") && !sameName(words[0], "expect");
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

}  // namespace

std::optional<Finding> firstWanted(const std::vector<Finding>& findings, const Wanted& wanted) {
  for (const Finding& finding : findings)
    if (wanted(finding)) return finding;
  return std::nullopt;
}

std::optional<Finding> windowsAfter(LiveRun& run, const std::string& line, bool ran,
                                    const Wanted& wanted) {
  const std::vector<std::string> words = wordsOf(line);
  if (!isGesture(words)) return std::nullopt;
  // The words are passed on only when the line ran; otherwise the list is empty, though a box that
  // came up is still reported.
  const LastGesture gesture{ran ? words : std::vector<std::string>{}, run.boxShown()};
  return firstWanted(checkWindows(run.engine(), run.looker(), gesture), wanted);
}

std::optional<Finding> windowsAfter(LiveRun& run, const std::string& line, const Wanted& wanted) {
  // An empty report means the line ran. Reading it also clears it, so the next line is judged on
  // its own messages alone.
  const bool ran = run.takeReport().empty();
  return windowsAfter(run, line, ran, wanted);
}

std::optional<Finding> dataAfter(LiveRun& run, const Wanted& wanted) {
  const bool due = weekTablesDue(run.engine());
  return firstWanted(tables::checkDataFolder(run.looker()),
                     [&](const Finding& f) { return (due || !isWeekTable(f.file)) && wanted(f); });
}

// Each number becomes one '#' and quoted text shrinks to its bare quotes. In MON.DB, the problem
// 'row 12 has "Bob" at -1.5' gives 'MON.DB:row # has "" at #'. A sign, point or slash belongs to a
// number when a digit follows it or a number is under way, so 1994-08-16 is a single '#', while a
// dash between words stays.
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

std::optional<Finding> replay(const Setup& setup, const std::vector<std::string>& lines,
                              const Wanted& wanted) {
  LiveRun run(setup.forms, setup.layouts);
  // A failed set-up is returned without asking `wanted`, so a caller looking for one particular
  // fault can get this finding too.
  if (!run.setUp()) return Finding{"", "", "the data folder cannot be set up"};
  for (const std::string& line : lines) {
    const bool answered = run.run(line);
    // The windows are checked before the break below, so the line that stopped the script is still
    // looked at.
    if (auto finding = windowsAfter(run, line, wanted)) return finding;
    if (!answered) break;  // the driver stops the script here
  }
  return dataAfter(run, wanted);
}

}  // namespace almanor::soak
