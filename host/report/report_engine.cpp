/*
 * Turns print settings into a laid-out report: load the layout, load the master table, bind the
 * layout to it, then paginate the records. Settings that name a table or an orientation override
 * the layout's own. Each stage hands its failure back at once, so later stages can rely on what
 * came before.
 */
#include "host/report/report_engine.h"

#include "host/report/layout_binding.h"
#include "host/report/layout_library.h"
#include "host/report/paginator.h"
#include "host/report/qt_text_measurer.h"
#include "host/report/table_space_source.h"
#include "host/table/table_space.h"

namespace almanor::report {

ReportEngine::ReportEngine(table::TableSpace& space, const Clock& clock,
                           std::chrono::milliseconds timeLimit)
    : space_(space), clock_(clock), timeLimit_(timeLimit) {}

Result<PageModel> ReportEngine::layOut(const Layout& layout, const PrintSettings& settings,
                                       DataSource& data, const TextMeasurer& measurer, Date today,
                                       Deadline deadline) {
  if (settings.endPage && *settings.endPage < 1) return fail("The end page must be 1 or more");
  const std::string tableName =
      settings.masterTable.empty() ? layout.masterTable : settings.masterTable;
  if (tableName.empty()) return fail("Layout " + layout.name + " names no table to run on");
  const Orientation orientation = settings.orient.value_or(layout.orientation);
  // Landscape takes the page's width as its height, while the top and bottom margins stay as they
  // are. A page 12240 wide with margins of 720 leaves 10800 before the header and footer bands are
  // taken off.
  int room = (orientation == Orientation::Landscape ? layout.pageWidth : layout.pageHeight) -
             layout.marginTop - layout.marginBottom;
  for (const auto kind : {BandKind::PageHeader, BandKind::PageFooter}) {
    for (const Band* band : layout.bandsOf(kind)) room -= band->height;
  }
  // Checked before any table is read, since no row could be placed.
  if (room <= 0) {
    return fail("Layout " + layout.name +
                ": the margins, page header and page footer leave no room on the page");
  }
  auto master = data.load(tableName);
  if (!master) return fail("Layout " + layout.name + ": " + master.error().message);
  auto binding = LayoutBinding::bind(layout, *master, data);
  if (!binding) return binding.error();
  // The paginator keeps references to the layout, binding and measurer, so all three must outlive
  // it.
  Paginator paginator(layout, *binding, measurer, today, orientation, deadline);
  auto pages = paginator.run(master->records, settings.endPage);
  if (!pages) return fail("Layout " + layout.name + ": " + pages.error().message);
  return pages;
}

Result<ReportDocument> ReportEngine::run(const PrintSettings& settings) const {
  // Made before anything is read, but handed only to the paginator, so a slow read is not cut
  // short while it lasts.
  const Deadline deadline(timeLimit_);
  auto layout = LayoutLibrary(space_.directory()).load(settings.name);
  if (!layout) return layout.error();
  TableSpaceSource data(space_);
  // A measurer for each run, so what it remembers goes when the report is done.
  QtTextMeasurer measurer;
  auto pages = layOut(*layout, settings, data, measurer, clock_.today(), deadline);
  if (!pages) return pages.error();
  // The copy count travels with the document; the pages are laid out once whatever it is.
  return ReportDocument(std::move(*pages), settings.nCopies);
}

}  // namespace almanor::report
