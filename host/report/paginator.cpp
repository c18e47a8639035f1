#include "host/report/paginator.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "host/report/value_text.h"

namespace almanor::report {
namespace {

constexpr std::string_view kPages = "{pages}";
// The tallest a band may grow: a thousand of the largest pages. What a memo
// would add past it is cut off, and no sum of positions can leave an int.
constexpr std::int64_t kMaxBandHeight = 1000LL * kMaxTwips;
// The fewest lines of a text on either side of a cut through it.
constexpr std::size_t kKeptLines = 2;
// The fewest rows of a split keepTogether group on either side of a break.
constexpr std::size_t kKeptRows = 2;

int clampHeight(std::int64_t length) {
  return static_cast<int>(std::clamp<std::int64_t>(length, 0, kMaxBandHeight));
}

void replaceAll(std::string& text, std::string_view what, const std::string& with) {
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

}  // namespace

Paginator::Paginator(const Layout& layout, const LayoutBinding& binding,
                     const TextMeasurer& measurer, Date today, Orientation orientation,
                     Deadline deadline)
    : layout_(layout), binding_(binding), measurer_(measurer), today_(today), deadline_(deadline) {
  const bool landscape = orientation == Orientation::Landscape;
  model_.width = landscape ? layout.pageHeight : layout.pageWidth;
  model_.height = landscape ? layout.pageWidth : layout.pageHeight;
  for (const Band* band : layout.bandsOf(BandKind::PageFooter)) footerHeight_ += band->height;
  bodyTop_ = layout.marginTop;
  bodyBottom_ = model_.height - layout.marginBottom - footerHeight_;
}

Result<PageModel> Paginator::run(const std::vector<table::Record>& rows,
                                 std::optional<int> endPage) {
  endPage_ = endPage;
  current_ = rows.empty() ? nullptr : &rows.front();
  startPage();
  queue(BandKind::ReportHeader, {}, current_);
  const auto& groups = layout_.groups;
  std::vector<Value> keys(groups.size());
  for (std::size_t r = 0; r < rows.size() && !stopped_; ++r) {
    if (deadline_.passed()) {
      stopped_ = timedOut_ = true;
      break;
    }
    const auto& row = rows[r];
    // The outermost group whose key changed; every group inside it breaks too.
    std::size_t changed = groups.size();
    for (std::size_t g = 0; g < groups.size(); ++g) {
      Value key = binding_.groupKey(groups[g], row);
      if (changed == groups.size() && (r == 0 || key != keys[g])) changed = g;
      keys[g] = std::move(key);
    }
    if (r > 0) {
      for (std::size_t g = groups.size(); g-- > changed;) {
        queue(BandKind::GroupFooter, groups[g].name, &rows[r - 1]);
        close(groups[g]);
      }
    }
    current_ = &row;
    for (std::size_t g = changed; g < groups.size(); ++g) {
      open(groups[g], &row);
      queue(BandKind::GroupHeader, groups[g].name, &row);
    }
    queue(BandKind::Detail, {}, &row);
  }
  if (!rows.empty()) {
    for (std::size_t g = groups.size(); g-- > 0;) {
      queue(BandKind::GroupFooter, groups[g].name, current_);
      close(groups[g]);
    }
  }
  queue(BandKind::ReportFooter, {}, current_);
  flush();
  if (timedOut_) return fail(deadline_.message());
  if (!stopped_) finishPage();

  const std::string total = std::to_string(model_.pages.size());
  for (const auto& [page, element] : pageNumbers_) {
    replaceAll(model_.pages[page].elements[element].text, kPages, total);
  }
  return std::move(model_);
}

// Bands wait in held_ while they keep with the band after them, or while a
// keepTogether group they belong to goes on.
void Paginator::queue(BandKind kind, const std::string& group, const table::Record* record) {
  for (const Band* band : layout_.bandsOf(kind, group)) {
    held_.push_back({Pending::What::Band, band, nullptr, record});
    if (!band->keepWithNext && together_ == 0) flush();
  }
}

void Paginator::open(const Group& group, const table::Record* record) {
  held_.push_back({Pending::What::Open, nullptr, &group, record});
  if (group.keepTogether) ++together_;
}

void Paginator::close(const Group& group) {
  held_.push_back({Pending::What::Close, nullptr, &group, nullptr});
  if (!group.keepTogether || --together_ > 0) return;
  const auto last = std::find_if(held_.rbegin(), held_.rend(),
                                 [](const Pending& p) { return p.what == Pending::What::Band; });
  if (last == held_.rend() || !last->band->keepWithNext) flush();
}

void Paginator::flush() {
  const Block block = std::move(held_);
  held_.clear();
  place(block);
}

// Where a group's key begins or ends takes effect as the pages reach it.
void Paginator::mark(const Pending& p) {
  if (p.what == Pending::What::Open) {
    open_.push_back({p.group, p.record});
  } else if (p.what == Pending::What::Close) {
    const auto it = std::find_if(open_.rbegin(), open_.rend(),
                                 [&](const OpenGroup& g) { return g.group == p.group; });
    if (it != open_.rend()) open_.erase(std::next(it).base());
  }
}

// Where groups begin or end before a block's first band takes effect at
// once, before the block is measured against the page; the rest remains.
Paginator::Block Paginator::fromFirstBand(const Block& block) {
  const auto first = std::find_if(block.begin(), block.end(),
                                  [](const Pending& p) { return p.what == Pending::What::Band; });
  std::for_each(block.begin(), first, [this](const Pending& p) { mark(p); });
  return Block(first, block.end());
}

// Places a block as one: on this page when it fits, else on the next when it
// fits on a page, else unit by unit from here on.
void Paginator::place(const Block& whole) {
  if (stopped_) return;
  const Block block = fromFirstBand(whole);
  if (block.empty()) return;
  // A block taller than both this page's room and a fresh page's is placed
  // unit by unit however tall it is: its height is taken no further.
  const int fresh = freshRoom();
  const int total = height(block, std::max(bodyBottom_ - y_, fresh));
  if (!fresh_ && (block.front().band->newPage || (y_ + total > bodyBottom_ && total <= fresh))) {
    breakPage();
  }
  if (y_ + total <= bodyBottom_) {
    putAll(block);
    return;
  }
  for (const Block& unit : units(block)) {
    placeUnit(unit);
    if (stopped_) return;
  }
}

// A unit of a block too tall for a page: kept together when it fits on a
// page, else begun here when its first part fits here.
void Paginator::placeUnit(const Block& unit) {
  const Block rest = fromFirstBand(unit);
  if (rest.empty()) return;
  const int total = height(rest);
  if (!fresh_ && y_ + total > bodyBottom_ && (total <= freshRoom() || !startsHere(rest))) {
    breakPage();
  }
  putAll(rest);
}

// A block in the pieces it may be broken into: each band with the
// keepWithNext bands before it. The first and the last two stay together,
// so that a break leaves no row of a group alone on a page.
std::vector<Paginator::Block> Paginator::units(const Block& block) const {
  std::vector<Block> found(1);
  for (const Pending& p : block) {
    found.back().push_back(p);
    if (p.what == Pending::What::Band && !p.band->keepWithNext) found.emplace_back();
  }
  // What follows the last band (where groups end) goes with it.
  if (found.size() > 1) {
    Block& last = found[found.size() - 2];
    last.insert(last.end(), found.back().begin(), found.back().end());
    found.pop_back();
  }
  if (found.size() < 2 * kKeptRows) return found;
  const auto join = [&found](std::size_t from) {
    for (std::size_t i = from + 1; i < from + kKeptRows; ++i) {
      found[from].insert(found[from].end(), found[i].begin(), found[i].end());
    }
    found.erase(found.begin() + static_cast<std::ptrdiff_t>(from + 1),
                found.begin() + static_cast<std::ptrdiff_t>(from + kKeptRows));
  };
  join(found.size() - kKeptRows);
  join(0);
  return found;
}

int Paginator::height(const Block& block, std::int64_t enough) const {
  std::int64_t total = 0;
  for (const Pending& p : block) {
    if (total > enough) break;
    if (p.what == Pending::What::Band) total += build(*p.band, p.record).height;
  }
  return clampHeight(total);
}

// Whether a unit taller than a page may begin on this page: every band but
// the last fits here, and so does the top of the last, cut between lines.
bool Paginator::startsHere(const Block& unit) const {
  std::int64_t y = y_;
  std::size_t bands = static_cast<std::size_t>(std::count_if(
      unit.begin(), unit.end(), [](const Pending& p) { return p.what == Pending::What::Band; }));
  for (const Pending& p : unit) {
    if (p.what != Pending::What::Band) continue;
    const Built built = build(*p.band, p.record);
    --bands;
    if (y + built.height <= bodyBottom_) {
      y += built.height;
      continue;
    }
    return bands == 0 && cutAt(built, static_cast<int>(bodyBottom_ - y), true) > 0;
  }
  return true;
}

// The room on a page begun now, below its page headers and the group headers
// it would repeat.
int Paginator::freshRoom() const {
  std::int64_t top = headersBottom_;
  for (const OpenGroup& g : open_) {
    if (!g.headed) continue;
    for (const Band* band : layout_.bandsOf(BandKind::GroupHeader, g.group->name)) {
      if (band->repeat) top += build(*band, g.record, true).height;
    }
  }
  return clampHeight(bodyBottom_ - top);
}

void Paginator::putAll(const Block& block) {
  for (const Pending& p : block) {
    if (stopped_) return;
    if (p.what != Pending::What::Band) {
      mark(p);
      continue;
    }
    putBand(*p.band, p.record);
    fresh_ = false;
  }
}

// Puts a band on the page: on the next page when it does not fit here but
// fits on a page (or cannot be cut here), else cut over as many pages as it
// needs.
void Paginator::putBand(const Band& band, const table::Record* record) {
  if (band.newPage && !fresh_) breakPage();
  if (stopped_) return;
  if (band.kind == BandKind::GroupHeader) lastShown_.clear();
  Built built = build(band, record);
  if (!fresh_ && y_ + built.height > bodyBottom_ &&
      (built.height <= freshRoom() || cutAt(built, bodyBottom_ - y_, true) <= 0)) {
    breakPage();
    if (stopped_) return;
    built = build(band, record);  // repeated values show again on a new page
  }
  for (const auto& [item, value] : built.shown) lastShown_[item] = value;
  while (y_ + built.height > bodyBottom_) {
    const int room = bodyBottom_ - y_;
    if (fresh_ && room <= 0) break;  // headers fill the page: let the band run over
    int cut = cutAt(built, room, true);
    if (cut <= 0 && fresh_) cut = cutAt(built, room, false);
    if (cut <= 0 && fresh_) cut = room;  // not one line fits a whole page: cut through it
    if (cut > 0) put(takeTop(built, cut));
    breakPage();
    if (stopped_) return;
  }
  put(std::move(built));
  if (band.kind == BandKind::GroupHeader) {
    const auto it = std::find_if(open_.rbegin(), open_.rend(), [&](const OpenGroup& g) {
      return sameName(g.group->name, band.group);
    });
    if (it != open_.rend()) it->headed = true;
  }
}

// The deepest cut within `room` that passes between the lines of every
// wrapped text and above every other element it would cross; with
// keepTwoLines, one that leaves at least two lines of a text on either side,
// or none (0).
int Paginator::cutAt(const Built& built, int room, bool keepTwoLines) const {
  int cut = room;
  for (bool moved = true; moved && cut > 0;) {
    moved = false;
    for (const auto& piece : built.pieces) {
      const Rect& box = piece.element.box;
      if (box.y >= cut || box.bottom() <= cut) continue;
      const int offset = piece.element.offset;
      const auto first = std::find_if(piece.lines.begin(), piece.lines.end(),
                                      [&](const TextLine& l) { return l.bottom > offset; });
      const auto shown = static_cast<std::size_t>(piece.lines.end() - first);
      // Kept two lines, a text never goes to the next page whole while what
      // stands above it (its row's title) stays: the band moves with it.
      int best = keepTwoLines && !piece.lines.empty() ? 0 : box.y;
      for (std::size_t above = 1; above <= shown; ++above) {
        const int at = box.y + first[static_cast<std::ptrdiff_t>(above - 1)].bottom - offset;
        if (at > cut) break;
        if (!keepTwoLines || (above >= kKeptLines && shown - above >= kKeptLines)) best = at;
      }
      if (best < cut) {
        cut = best;
        moved = true;
      }
    }
  }
  return cut;
}

// Takes the part of a band above `cut` away; what remains moves up to the top.
// A wrapped text goes on at its next line, without the space before it.
Paginator::Built Paginator::takeTop(Built& built, int cut) {
  Built top;
  top.height = cut;
  std::vector<Piece> rest;
  for (auto& piece : built.pieces) {
    Rect& box = piece.element.box;
    if (box.bottom() <= cut) {
      top.pieces.push_back(std::move(piece));
      continue;
    }
    if (box.y < cut) {
      Piece head = piece;
      head.element.box.height = cut - box.y;
      top.pieces.push_back(std::move(head));
      const int end = piece.element.offset + box.height;
      int resume = piece.element.offset + cut - box.y;
      for (const auto& line : piece.lines) {
        if (line.top >= resume) {
          resume = line.top;
          break;
        }
      }
      piece.element.offset = resume;
      box.height = end - resume;
      box.y = cut;
    }
    box.y -= cut;
    rest.push_back(std::move(piece));
  }
  built.pieces = std::move(rest);
  built.height -= cut;
  return top;
}

void Paginator::put(Built built) {
  auto& page = model_.pages.back();
  for (auto& piece : built.pieces) {
    piece.element.box.y += y_;
    if (piece.pageNumber) pageNumbers_.emplace_back(model_.pages.size() - 1, page.elements.size());
    page.elements.push_back(std::move(piece.element));
  }
  y_ += built.height;
}

// A page begins with its page headers, then the headers of the groups that
// go on from the page before.
void Paginator::startPage() {
  model_.pages.emplace_back();
  y_ = bodyTop_;
  lastShown_.clear();
  for (const Band* band : layout_.bandsOf(BandKind::PageHeader)) put(build(*band, current_));
  headersBottom_ = y_;
  for (const OpenGroup& g : open_) {
    if (!g.headed) continue;
    for (const Band* band : layout_.bandsOf(BandKind::GroupHeader, g.group->name)) {
      if (band->repeat) put(build(*band, g.record, true));
    }
  }
  fresh_ = true;
}

void Paginator::finishPage() {
  const int saved = y_;
  y_ = model_.height - layout_.marginBottom - footerHeight_;
  for (const Band* band : layout_.bandsOf(BandKind::PageFooter)) put(build(*band, current_));
  y_ = saved;
}

void Paginator::breakPage() {
  if (stopped_) return;
  finishPage();
  if (deadline_.passed()) {
    stopped_ = timedOut_ = true;
    return;
  }
  if (endPage_ && static_cast<int>(model_.pages.size()) >= *endPage_) {
    stopped_ = true;
    return;
  }
  startPage();
}

Paginator::Built Paginator::build(const Band& band, const table::Record* record,
                                  bool repeated) const {
  Built built;
  struct Made {
    const Item* item;
    Piece piece;
    std::int64_t grew;
  };
  std::vector<Made> made;
  for (const auto& item : band.items) {
    if (item.continued && !repeated) continue;
    Piece piece{element(item, record, built), {}, item.kind == ItemKind::PageNumber};
    piece.element.box.x += layout_.marginLeft;
    fit(piece, item);
    const std::int64_t grew = std::int64_t{piece.element.box.height} - item.box.height;
    made.push_back({&item, std::move(piece), grew});
  }
  // An item below a text that grew moves down by as much, and by whatever
  // moved that text; an item beside it stays (a memo of no height has items
  // beside it). Taken top to bottom, each text's own move is known in time.
  std::vector<std::size_t> order(made.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return made[a].item->box.y < made[b].item->box.y;
  });
  std::vector<std::int64_t> shift(made.size(), 0);
  std::vector<std::size_t> grown;
  for (const std::size_t i : order) {
    const Rect& box = made[i].item->box;
    for (const std::size_t j : grown) {
      const Rect& above = made[j].item->box;
      if (box.y >= above.bottom() && box.y > above.y) {
        shift[i] = std::max(shift[i], shift[j] + made[j].grew);
      }
    }
    if (made[i].grew > 0) grown.push_back(i);
  }
  std::int64_t height = band.height;
  for (std::size_t i = 0; i < made.size(); ++i) {
    PageElement& e = made[i].piece.element;
    const Rect& box = made[i].item->box;
    e.box.y = clampHeight(box.y + shift[i]);
    height = std::max(height, std::int64_t{band.height} + e.box.bottom() - box.bottom());
    if (e.kind == ElementKind::Line || e.kind == ElementKind::Box || !e.text.empty()) {
      built.pieces.push_back(std::move(made[i].piece));
    }
  }
  built.height = clampHeight(height);
  return built;
}

// A memo, or a value too wide for one line of its box, wraps within the
// box's width and grows to its text.
void Paginator::fit(Piece& piece, const Item& item) const {
  PageElement& e = piece.element;
  if (e.text.empty()) return;
  if (e.kind == ElementKind::RichText) {
    piece.lines = measurer_.lines(e.text, TextFormat::Rich, item.box.width, item.font);
  } else if (e.kind == ElementKind::Text) {
    if (e.text.find('\n') == std::string::npos &&
        measurer_.width(e.text, item.font) <= item.box.width) {
      return;
    }
    e.kind = ElementKind::WrappedText;
    piece.lines = measurer_.lines(e.text, TextFormat::Plain, item.box.width, item.font);
  } else {
    return;
  }
  e.box.height = std::max(item.box.height, piece.lines.empty() ? 0 : piece.lines.back().bottom);
}

PageElement Paginator::element(const Item& item, const table::Record* record, Built& built) const {
  PageElement e;
  e.box = item.box;
  e.font = item.font;
  e.align = item.align;
  e.pen = item.pen;
  switch (item.kind) {
    case ItemKind::Text:
      e.text = item.text;
      break;
    case ItemKind::PageNumber:
      e.text = item.text;
      replaceAll(e.text, "{page}", std::to_string(model_.pages.size()));
      break;
    case ItemKind::Today:
      e.text = valueText(Value::date(today_), item.format);
      break;
    case ItemKind::Lookup:
      e.text = valueText(binding_.value(item, record), item.format);
      break;
    case ItemKind::Field: {
      Value value = binding_.value(item, record);
      e.text = valueText(value, item.format);
      if (item.hide && e.text == *item.hide) e.text.clear();
      if (item.hideRepeats) {
        const auto last = lastShown_.find(&item);
        if (last != lastShown_.end() && last->second == value) e.text.clear();
        built.shown[&item] = std::move(value);
      }
      break;
    }
    case ItemKind::Memo:
      e.kind = ElementKind::RichText;
      e.text = std::string(binding_.value(item, record).text().value_or(""));
      break;
    case ItemKind::Line:
      e.kind = ElementKind::Line;
      break;
    case ItemKind::Box:
      e.kind = ElementKind::Box;
      break;
  }
  return e;
}

}  // namespace almanor::report
