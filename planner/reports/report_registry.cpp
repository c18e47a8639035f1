/*
 * Holds the reports as a constant table and answers lookups by walking its rows. A helper for each
 * kind fixes what its rows share, the tables and the preparation, so a row states only layout,
 * depth and paper. Searches compare labels, not option names, and the row order decides the order
 * of the choices handed out.
 */
#include "planner/reports/report_registry.h"

#include <algorithm>
#include <array>

namespace almanor::reports {
namespace {

// Papers are picked by position, so reordering kPapers would swap the paper of every row below.
constexpr const Option& kLetterPaper = kPapers[0];
constexpr const Option& kHalfPaper = kPapers[1];

constexpr Report calendar(std::string_view layout, const Option& depth, const Option& paper) {
  // The empty whole table says that a calendar has no unprepared run.
  return {layout, kCalendar, depth, paper, "DIARYREP.DB", "", Preparation::Diary};
}
constexpr Report toDo(std::string_view layout, const Option& depth, const Option& paper) {
  return {layout, kToDo, depth, paper, "CHOREREP.DB", "CHORE.DB", Preparation::Chore};
}
constexpr Report cardFile(std::string_view layout, const Option& depth, const Option& paper) {
  return {layout, kCardFile, depth, paper, "CARDREP.DB", "CARD.DB", Preparation::Card};
}

// The layout names read "ALM", the kind (C, T, F), the depth (T, D, N; for
// cards P, A, N) and the paper (P letter portrait, L half landscape).
constexpr std::array kReports = {
    calendar("ALMCTP", kTaskDepths[0], kLetterPaper),
    calendar("ALMCDP", kTaskDepths[1], kLetterPaper),
    calendar("ALMCNP", kTaskDepths[2], kLetterPaper),
    calendar("ALMCTL", kTaskDepths[0], kHalfPaper),
    calendar("ALMCDL", kTaskDepths[1], kHalfPaper),
    calendar("ALMCNL", kTaskDepths[2], kHalfPaper),
    toDo("ALMTTP", kTaskDepths[0], kLetterPaper),
    toDo("ALMTDP", kTaskDepths[1], kLetterPaper),
    toDo("ALMTNP", kTaskDepths[2], kLetterPaper),
    toDo("ALMTTL", kTaskDepths[0], kHalfPaper),
    toDo("ALMTDL", kTaskDepths[1], kHalfPaper),
    toDo("ALMTNL", kTaskDepths[2], kHalfPaper),
    cardFile("ALMFPP", kCardDepths[0], kLetterPaper),
    cardFile("ALMFAP", kCardDepths[1], kLetterPaper),
    cardFile("ALMFNP", kCardDepths[2], kLetterPaper),
    cardFile("ALMFPL", kCardDepths[0], kHalfPaper),
    cardFile("ALMFAL", kCardDepths[1], kHalfPaper),
    cardFile("ALMFNL", kCardDepths[2], kHalfPaper),
};

}  // namespace

std::vector<std::string_view> Report::tables() const {
  // A calendar row yields DIARYREP.DB alone; without this test an empty name would be listed as a
  // table.
  if (wholeTable.empty()) return {masterTable};
  return {masterTable, wholeTable};
}

std::span<const Report> registry() {
  return kReports;
}

const Report* findReport(std::string_view kind, std::string_view depth, std::string_view paper) {
  const auto found = std::find_if(kReports.begin(), kReports.end(), [&](const Report& r) {
    return r.kind == kind && r.depth.label == depth && r.paper.label == paper;
  });
  // The pointer leads into the constant table, so it stays valid and is not the caller's to free.
  return found == kReports.end() ? nullptr : &*found;
}

// For "Calendar" and &Report::depth six rows give three depths, since the half-sheet rows repeat
// the labels of the letter rows; an unknown kind gives an empty list.
std::vector<Option> choicesOf(std::string_view kind, Option Report::*choice) {
  std::vector<Option> choices;
  for (const Report& r : kReports) {
    if (r.kind != kind) continue;
    const Option& option = r.*choice;
    const bool known = std::any_of(choices.begin(), choices.end(),
                                   [&](const Option& o) { return o.label == option.label; });
    if (!known) choices.push_back(option);
  }
  return choices;
}

}  // namespace almanor::reports
