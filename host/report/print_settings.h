#pragma once
// What a caller hands the report engine for one run: which layout, on which
// table, in which orientation, how many copies and up to which page; and how
// the pages go on paper.

#include <optional>
#include <string>

namespace almanor::report {

enum class Orientation { Portrait, Landscape };

struct PrintSettings {
  std::string name;                   // layout name, e.g. "ALMCTP"
  std::optional<Orientation> orient;  // none: the layout's own
  int nCopies = 1;
  std::optional<int> endPage;  // last page to produce; none: all pages
  std::string masterTable;     // e.g. "DIARYREP.DB"; empty: the layout's own
};

// The paper of a sheet that holds two pages, turned landscape.
enum class Paper { Letter, A4 };

// How the pages go on paper: each on a sheet of its own size, or two side
// by side on a landscape sheet of `paper`, with marks where it is cut in two
// when asked.
struct SheetSettings {
  bool twoPerSheet = false;
  Paper paper = Paper::Letter;
  bool cutMarks = false;
  bool operator==(const SheetSettings&) const = default;
};

}  // namespace almanor::report
