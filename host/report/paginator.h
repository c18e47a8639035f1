#pragma once
// Lays the bands of a layout out on pages for the rows of its master table:
// the page header at the top and the page footer at the bottom of every page,
// the report header once after the first page header, group headers and
// footers where a group's key changes, a detail band per row.
//
// What stays together:
// - A band that does not fit in what is left of a page starts the next page;
//   a band marked keepWithNext moves with the band after it.
// - The rows of one key of a keepTogether group (a day of a calendar) move to
//   the next page together when they fit on one page. Only a key taller than
//   a page is split, between rows, with at least two of its rows on its
//   first page and two on its last where it has four or more.
// - A band taller than a whole page starts where it is, when two lines of
//   its text fit there, and is cut between lines, leaving at least two lines
//   of a text on either side of each cut.
// - A group header marked repeat is put again at the top of every page its
//   group goes on to, with its items marked continued ("(continued)").
//
// Memo items, and values too wide for their box, grow to their text, and the
// band with them; what lies below them moves down. Pages after the end page
// are not made, and a report that runs past its deadline stops with an error.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "host/core/date.h"
#include "host/core/result.h"
#include "host/core/value.h"
#include "host/report/deadline.h"
#include "host/report/layout.h"
#include "host/report/layout_binding.h"
#include "host/report/page_model.h"
#include "host/report/text_measurer.h"

namespace almanor::report {

class Paginator {
 public:
  Paginator(const Layout& layout, const LayoutBinding& binding, const TextMeasurer& measurer,
            Date today, Orientation orientation, Deadline deadline = {});

  Result<PageModel> run(const std::vector<table::Record>& rows, std::optional<int> endPage);

 private:
  // An element of a band with, for wrapped text, the bottoms of its lines.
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
  // What waits to be placed: a band for a record, or where a group's key
  // begins or ends.
  struct Pending {
    enum class What { Band, Open, Close } what = What::Band;
    const Band* band = nullptr;
    const Group* group = nullptr;
    const table::Record* record = nullptr;
  };
  using Block = std::vector<Pending>;
  static constexpr std::int64_t kUnbounded = INT64_MAX;
  // A group whose key has begun and not yet ended, with the record it began on.
  struct OpenGroup {
    const Group* group;
    const table::Record* record;
    bool headed = false;  // its header is on a page
  };

  Built build(const Band& band, const table::Record* record, bool repeated = false) const;
  PageElement element(const Item& item, const table::Record* record, Built& built) const;
  void fit(Piece& piece, const Item& item) const;
  int cutAt(const Built& built, int room, bool keepTwoLines) const;
  static Built takeTop(Built& built, int cut);

  void queue(BandKind kind, const std::string& group, const table::Record* record);
  void open(const Group& group, const table::Record* record);
  void close(const Group& group);
  void flush();
  void place(const Block& whole);
  void placeUnit(const Block& unit);
  Block fromFirstBand(const Block& block);
  std::vector<Block> units(const Block& block) const;
  void mark(const Pending& p);
  // The height of the block's bands; once it passes `enough`, only that it
  // is taller.
  int height(const Block& block, std::int64_t enough = kUnbounded) const;
  bool startsHere(const Block& unit) const;
  int freshRoom() const;
  void putAll(const Block& block);
  void putBand(const Band& band, const table::Record* record);
  void put(Built built);
  void startPage();
  void finishPage();
  void breakPage();

  const Layout& layout_;
  const LayoutBinding& binding_;
  const TextMeasurer& measurer_;
  Date today_;
  Deadline deadline_;
  PageModel model_;
  int bodyTop_ = 0;
  int bodyBottom_ = 0;
  int footerHeight_ = 0;
  int headersBottom_ = 0;  // below the page headers of the page begun last
  std::optional<int> endPage_;
  int y_ = 0;
  bool fresh_ = true;     // nothing but page headers on the page yet
  bool stopped_ = false;  // the end page is done, or time ran out
  bool timedOut_ = false;
  const table::Record* current_ = nullptr;
  Block held_;                   // what waits for the band it keeps with, or for its group to end
  int together_ = 0;             // keepTogether groups begun and not ended in held_
  std::vector<OpenGroup> open_;  // outermost first, as placed
  std::map<const Item*, Value> lastShown_;
  std::vector<std::pair<std::size_t, std::size_t>> pageNumbers_;  // (page, element)
};

}  // namespace almanor::report
