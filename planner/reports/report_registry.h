#pragma once
// The reports the reports form offers, one row each: the choices that name
// it (kind, depth and paper), its layout file, the table it runs on and the
// preparation that fills that table. The reports form, `almanor report`, the
// tests and the benchmarks read this list, so another report is one more
// row here and its layout file in layouts/.

#include <span>
#include <string_view>
#include <vector>

#include "planner/reports/report_kinds.h"

namespace almanor::reports {

// What fills a report's table right before it runs (report_tables.h).
enum class Preparation {
  Diary,  // DiaryQuery: the calendar's days into DIARYREP.DB
  Chore,  // ChoreQuery: the to-do items of a filter into CHOREREP.DB
  Card,   // CardQuery: the cards of a filter into CARDREP.DB
};

struct Report {
  std::string_view layout;       // "ALMCDP": the layout file ALMCDP.layout
  std::string_view kind;         // "Calendar", the label of one of kKinds
  Option depth;                  // one of the kind's depths
  Option paper;                  // one of kPapers
  std::string_view masterTable;  // the table the preparation fills: "DIARYREP.DB"
  // The table the filter "All" runs the layout on unprepared ("CHORE.DB");
  // empty when every run is prepared.
  std::string_view wholeTable;
  Preparation preparation;

  bool portrait() const { return isPortrait(paper.label); }
  // The tables the layout runs on: the master table, then the whole one.
  std::vector<std::string_view> tables() const;
};

std::span<const Report> registry();

// The report the choices name (option labels); nothing when none does.
const Report* findReport(std::string_view kind, std::string_view depth, std::string_view paper);

// The depths or the papers (`choice`: &Report::depth, &Report::paper) that
// the reports of `kind` offer, each once, in the order of the registry.
std::vector<Option> choicesOf(std::string_view kind, Option Report::*choice);

}  // namespace almanor::reports
