#pragma once
// What a caller hands the report engine for one run: which layout, on which
// table, in which orientation, how many copies and up to which page.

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

}  // namespace almanor::report
