#pragma once
// What a form hands the window system to run a report: the layout, the
// table it runs on, the orientation, the copies, the last page and what the
// report is called on screen. The
// window system finds the layout and the table in the data directory of the
// engine's table space, lays the report out, and shows or prints it.

#include <optional>
#include <string>

namespace almanor::form {

enum class PrintOrientation { Portrait, Landscape };

struct ReportRequest {
  std::string name = {};  // layout name: "ALMCTP"
  PrintOrientation orient = PrintOrientation::Portrait;
  int nCopies = 1;
  std::optional<int> endPage = {};  // last page; none: through the last page
  std::string masterTable = {};     // "DIARYREP.DB"; empty: the layout's own
  std::string title = {};  // "Calendar, week ending 08/21/94"; empty: the layout name
  bool operator==(const ReportRequest&) const = default;
};

}  // namespace almanor::form
