#pragma once
// What a form hands the window system to run a report: the layout, the
// table it runs on, the orientation, the copies, the last page, what the
// report is called on screen and how its pages go on paper. The
// window system finds the layout and the table in the data directory of the
// engine's table space, lays the report out, and shows or prints it.

#include <optional>
#include <string>

namespace almanor::form {

enum class PrintOrientation { Portrait, Landscape };
enum class SheetPaper { Letter, A4 };

struct ReportRequest {
  std::string name = {};  // layout name: "ALMCTP"
  PrintOrientation orient = PrintOrientation::Portrait;
  int nCopies = 1;
  std::optional<int> endPage = {};  // last page; none: through the last page
  std::string masterTable = {};     // "DIARYREP.DB"; empty: the layout's own
  std::string title = {};           // "Calendar, week ending 08/21/94"; empty: the layout name
  // Printed and saved two pages side by side on a landscape sheet of
  // `paper`, with cut marks at the fold when asked; else a page a sheet.
  bool twoPerSheet = false;
  SheetPaper paper = SheetPaper::Letter;
  bool cutMarks = false;
  bool operator==(const ReportRequest&) const = default;
};

}  // namespace almanor::form
