#include "host/report/paginator.h"

#include <algorithm>

#include "host/report/value_text.h"

namespace almanor::report {
namespace {

constexpr std::string_view kPages = "{pages}";

void replaceAll(std::string& text, std::string_view what, const std::string& with) {
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

}  // namespace

Paginator::Paginator(const Layout& layout, const LayoutBinding& binding,
                     const TextMeasurer& measurer, Date today, Orientation orientation)
    : layout_(layout), binding_(binding), measurer_(measurer), today_(today) {
  const bool landscape = orientation == Orientation::Landscape;
  model_.width = landscape ? layout.pageHeight : layout.pageWidth;
  model_.height = landscape ? layout.pageWidth : layout.pageHeight;
  for (const Band* band : layout.bandsOf(BandKind::PageFooter)) footerHeight_ += band->height;
  bodyTop_ = layout.marginTop;
  bodyBottom_ = model_.height - layout.marginBottom - footerHeight_;
}

PageModel Paginator::run(const std::vector<table::Record>& rows, std::optional<int> endPage) {
  endPage_ = endPage;
  current_ = rows.empty() ? nullptr : &rows.front();
  startPage();
  queue(BandKind::ReportHeader, {}, current_);
  const auto& groups = layout_.groups;
  std::vector<Value> keys(groups.size());
  for (std::size_t r = 0; r < rows.size() && !stopped_; ++r) {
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
      }
    }
    current_ = &row;
    for (std::size_t g = changed; g < groups.size(); ++g) {
      queue(BandKind::GroupHeader, groups[g].name, &row);
    }
    queue(BandKind::Detail, {}, &row);
  }
  if (!rows.empty()) {
    for (std::size_t g = groups.size(); g-- > 0;)
      queue(BandKind::GroupFooter, groups[g].name, current_);
  }
  queue(BandKind::ReportFooter, {}, current_);
  if (!held_.empty()) place();
  if (!stopped_) finishPage();

  const std::string total = std::to_string(model_.pages.size());
  for (const auto& [page, element] : pageNumbers_) {
    replaceAll(model_.pages[page].elements[element].text, kPages, total);
  }
  return std::move(model_);
}

void Paginator::queue(BandKind kind, const std::string& group, const table::Record* record) {
  for (const Band* band : layout_.bandsOf(kind, group)) {
    held_.push_back({band, record});
    if (!band->keepWithNext) place();
  }
}

// Places the held bands as one block: on this page when they all fit, else on
// the next.
void Paginator::place() {
  std::vector<Pending> block = std::move(held_);
  held_.clear();
  if (stopped_ || block.empty()) return;
  int total = 0;
  for (const auto& p : block) total += build(*p.band, p.record).height;
  if (!fresh_ && (block.front().band->newPage || y_ + total > bodyBottom_)) breakPage();
  for (const auto& p : block) {
    if (stopped_) return;
    putBand(*p.band, p.record);
    fresh_ = false;
  }
}

// Puts a band on the page, cutting it over as many pages as it needs when it
// is taller than what is left.
void Paginator::putBand(const Band& band, const table::Record* record) {
  if (band.kind == BandKind::GroupHeader) lastShown_.clear();
  Built built = build(band, record);
  for (const auto& [item, value] : built.shown) lastShown_[item] = value;
  while (y_ + built.height > bodyBottom_) {
    const int room = bodyBottom_ - y_;
    if (fresh_ && room <= 0) break;  // headers fill the page: let the band run over
    int cut = cutAt(built, room);
    if (cut <= 0 && fresh_) cut = room;  // not one line fits a whole page: cut through it
    if (cut > 0) put(takeTop(built, cut));
    breakPage();
    if (stopped_) return;
  }
  put(std::move(built));
}

// The deepest cut within `room` that passes between the lines of every rich
// text and above every other element it would cross.
int Paginator::cutAt(const Built& built, int room) {
  int cut = room;
  for (bool moved = true; moved && cut > 0;) {
    moved = false;
    for (const auto& piece : built.pieces) {
      const Rect& box = piece.element.box;
      if (box.y >= cut || box.bottom() <= cut) continue;
      int best = box.y;
      for (const auto& line : piece.lines) {
        const int at = box.y + line.bottom - piece.element.offset;
        if (line.bottom > piece.element.offset && at <= cut) best = std::max(best, at);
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
// A rich text goes on at its next line, without the space before it.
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

void Paginator::startPage() {
  model_.pages.emplace_back();
  y_ = bodyTop_;
  lastShown_.clear();
  for (const Band* band : layout_.bandsOf(BandKind::PageHeader)) put(build(*band, current_));
  fresh_ = true;
}

void Paginator::finishPage() {
  const int saved = y_;
  y_ = model_.height - layout_.marginBottom - footerHeight_;
  for (const Band* band : layout_.bandsOf(BandKind::PageFooter)) put(build(*band, current_));
  y_ = saved;
}

void Paginator::breakPage() {
  finishPage();
  if (endPage_ && static_cast<int>(model_.pages.size()) >= *endPage_) {
    stopped_ = true;
    return;
  }
  startPage();
}

Paginator::Built Paginator::build(const Band& band, const table::Record* record) const {
  Built built;
  built.height = band.height;
  // A memo grows to its text; what lies below it moves down by as much.
  struct Growth {
    const Item* memo;
    int grew;
  };
  std::vector<Growth> growth;
  std::vector<Piece> pieces;
  for (const auto& item : band.items) {
    Piece piece{element(item, record, built), {}, item.kind == ItemKind::PageNumber};
    PageElement& e = piece.element;
    e.box.x += layout_.marginLeft;
    if (item.kind == ItemKind::Memo && !e.text.empty()) {
      piece.lines = measurer_.lines(e.text, item.box.width, item.font);
      e.box.height = std::max(item.box.height, piece.lines.empty() ? 0 : piece.lines.back().bottom);
      growth.push_back({&item, e.box.height - item.box.height});
    }
    pieces.push_back(std::move(piece));
  }
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    PageElement& e = pieces[i].element;
    const Item& item = band.items[i];
    for (const auto& [memo, grew] : growth) {
      // Below the memo, not beside it: a memo of no height has items beside it.
      if (item.box.y >= memo->box.bottom() && item.box.y > memo->box.y) {
        e.box.y = std::max(e.box.y, item.box.y + grew);
      }
    }
    built.height = std::max(built.height, band.height + (e.box.bottom() - item.box.bottom()));
    if (e.kind == ElementKind::Line || e.kind == ElementKind::Box || !e.text.empty()) {
      built.pieces.push_back(std::move(pieces[i]));
    }
  }
  return built;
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
