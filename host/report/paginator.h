#pragma once
// Lays the bands of a layout out on pages for the rows of its master table:
// the page header at the top and the page footer at the bottom of every page,
// the report header once after the first page header, group headers and
// footers where a group's key changes, a detail band per row. A band that
// does not fit in what is left of a page starts the next page, and a band
// marked keepWithNext moves with the band after it. Memo items grow to their
// text, and the band with them; only a band taller than a whole page is cut,
// between two lines of its text. Pages after the end page are not made.

#include <map>
#include <optional>
#include <vector>

#include "host/core/date.h"
#include "host/core/value.h"
#include "host/report/layout.h"
#include "host/report/layout_binding.h"
#include "host/report/page_model.h"
#include "host/report/text_measurer.h"

namespace almanor::report {

class Paginator {
 public:
  Paginator(const Layout& layout, const LayoutBinding& binding, const TextMeasurer& measurer,
            Date today, Orientation orientation);

  PageModel run(const std::vector<table::Record>& rows, std::optional<int> endPage);

 private:
  // An element of a band with, for rich text, the bottoms of its lines.
  struct Piece {
    PageElement element;
    std::vector<TextLine> lines;
    bool pageNumber = false;  // its text still holds {pages}
  };
  // A band made for one record: its pieces relative to the band's top.
  struct Built {
    int height = 0;
    std::vector<Piece> pieces;
    std::map<const Item*, Value> shown;  // values of hideRepeats items
  };
  struct Pending {
    const Band* band;
    const table::Record* record;
  };

  Built build(const Band& band, const table::Record* record) const;
  PageElement element(const Item& item, const table::Record* record, Built& built) const;
  static int cutAt(const Built& built, int room);
  static Built takeTop(Built& built, int cut);
  void queue(BandKind kind, const std::string& group, const table::Record* record);
  void place();
  void putBand(const Band& band, const table::Record* record);
  void put(Built built);
  void startPage();
  void finishPage();
  void breakPage();

  const Layout& layout_;
  const LayoutBinding& binding_;
  const TextMeasurer& measurer_;
  Date today_;
  PageModel model_;
  int bodyTop_ = 0;
  int bodyBottom_ = 0;
  int footerHeight_ = 0;
  std::optional<int> endPage_;
  int y_ = 0;
  bool fresh_ = true;     // nothing but page headers on the page yet
  bool stopped_ = false;  // the end page is done
  const table::Record* current_ = nullptr;
  std::vector<Pending> held_;  // keepWithNext bands waiting for the next band
  std::map<const Item*, Value> lastShown_;
  std::vector<std::pair<std::size_t, std::size_t>> pageNumbers_;  // (page, element)
};

}  // namespace almanor::report
