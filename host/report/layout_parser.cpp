/*
 * Reads a layout file line by line and builds the Layout from it. parse() splits the text,
 * LayoutStatement breaks a line into a keyword and its settings, and statement() passes it to the
 * handler for that keyword. The handlers add to the one layout_ being built, so order matters: a
 * group must stand before the bands that name it, an item belongs to the last band above it, and a
 * font line affects the items after it. The first error ends the parse, and parse() puts the file
 * and line in front of a handler's message.
 */
#include "host/report/layout_parser.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "host/core/value.h"

namespace almanor::report {
namespace {

// An initializer_list does not own its pairs. The tables below live at namespace scope, so their
// pairs last for the whole run and the lists can be passed by value.
template <class T>
using Names = std::initializer_list<std::pair<std::string_view, T>>;

template <class T>
std::optional<T> named(std::string_view word, Names<T> names) {
  for (const auto& [name, value] : names) {
    if (sameName(name, word)) return value;
  }
  return std::nullopt;
}

const Names<BandKind> kBandKinds = {
    {"reportHeader", BandKind::ReportHeader}, {"pageHeader", BandKind::PageHeader},
    {"groupHeader", BandKind::GroupHeader},   {"detail", BandKind::Detail},
    {"groupFooter", BandKind::GroupFooter},   {"pageFooter", BandKind::PageFooter},
    {"reportFooter", BandKind::ReportFooter}};

const Names<ItemKind> kItemKinds = {
    {"text", ItemKind::Text},   {"field", ItemKind::Field},
    {"memo", ItemKind::Memo},   {"pageNumber", ItemKind::PageNumber},
    {"today", ItemKind::Today}, {"lookup", ItemKind::Lookup},
    {"line", ItemKind::Line},   {"box", ItemKind::Box}};

const Names<ValueFormat> kFormats = {{"default", ValueFormat::Default},
                                     {"short", ValueFormat::Short},
                                     {"long", ValueFormat::Long},
                                     {"longPadded", ValueFormat::LongPadded},
                                     {"weekdayLong", ValueFormat::WeekdayLong},
                                     {"day", ValueFormat::Day},
                                     {"weekday", ValueFormat::Weekday},
                                     {"weekdayShort", ValueFormat::WeekdayShort},
                                     {"month", ValueFormat::Month},
                                     {"yearMonth", ValueFormat::YearMonth},
                                     {"integer", ValueFormat::Integer}};

const Names<Align> kAligns = {
    {"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}};

const Names<GroupBy> kGroupBys = {{"value", GroupBy::Value},
                                  {"week", GroupBy::Week},
                                  {"month", GroupBy::Month},
                                  {"firstLetter", GroupBy::FirstLetter}};

const Names<Orientation> kOrientations = {{"portrait", Orientation::Portrait},
                                          {"landscape", Orientation::Landscape}};

// A named choice: nothing when the setting is absent, an error when its value
// is none of the names.
template <class T>
Result<std::optional<T>> choice(LayoutStatement& s, std::string_view key, Names<T> names) {
  const auto word = s.text(key);
  // Callers test twice: first the Result for a word that is not in the table, then the optional
  // inside it for a setting that was left out, where they keep their default. So align=middle
  // fails with unknown align "middle", while no align= at all is fine.
  if (!word) return std::optional<T>();
  if (auto value = named(*word, names)) return std::optional<T>(*value);
  return fail("unknown " + std::string(key) + " \"" + *word + "\"");
}

}  // namespace

LayoutParser::LayoutParser(std::string file, std::string name) : file_(std::move(file)) {
  layout_.name = std::move(name);
  // Copied from the member, since the parameter has already been moved from.
  layout_.file = file_;
}

Error LayoutParser::at(int line, const std::string& message) const {
  return fail(file_ + ", line " + std::to_string(line) + ": " + message);
}

// Good for one text per parser: the finished layout is moved out at the end and the item count is
// not reset.
Result<Layout> LayoutParser::parse(std::string_view text) {
  // The limit is 262144 bytes. LayoutLibrary reads up to one byte more, so an oversized file
  // arrives here with 262145 and is refused rather than parsed cut short.
  if (text.size() > kMaxLayoutBytes) {
    return fail(file_ + ": a layout may hold at most " + std::to_string(kMaxLayoutBytes) +
                " bytes");
  }
  int number = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const auto line = text.substr(0, end);
    // The last line may lack its newline: substr then takes the rest and the text becomes empty,
    // which ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before lines without a statement are skipped, so the numbers in messages match those
    // of the file.
    ++number;
    auto read = LayoutStatement::read(line, number);
    if (!read) return at(number, read.error().message);
    if (!read->has_value()) continue;
    LayoutStatement& s = **read;
    if (auto st = statement(s); !st) return at(number, st.error().message);
    // Comes after the handler, once it has read the settings it knows; an error here fails the
    // line too.
    if (auto st = s.finish(); !st) return at(number, st.error().message);
  }
  // Can be tested only at the end, because bands may come in any order.
  if (layout_.bandsOf(BandKind::Detail).empty()) {
    return fail(file_ + ": the layout has no detail band");
  }
  return std::move(layout_);
}

Status LayoutParser::statement(LayoutStatement& s) {
  const std::string& word = s.keyword();
  if (sameName(word, "page")) return page(s);
  if (sameName(word, "margins")) return margins(s);
  if (sameName(word, "group")) return group(s);
  if (sameName(word, "master")) {
    auto table = s.text("table");
    if (!table) return fail("master needs table=");
    layout_.masterTable = *table;
    return {};
  }
  if (sameName(word, "font")) {
    // Starts from the current font, so a line giving just a size keeps the family and style. Items
    // copy the font when they are read, so those above this line keep the old one.
    auto f = font(s, layout_.font);
    if (!f) return f.error();
    layout_.font = *f;
    return {};
  }
  if (auto kind = named(word, kBandKinds)) return band(s, *kind);
  if (auto kind = named(word, kItemKinds)) return item(s, *kind);
  // The same failure either way; the wording depends on whether a band has been seen, after which
  // an unknown word is more likely meant as an item.
  if (layout_.bands.empty()) return fail("unknown keyword \"" + word + "\"");
  return fail("unknown item kind \"" + word + "\"");
}

Status LayoutParser::page(LayoutStatement& s) {
  // A setting left out keeps the value the layout has so far, at first 12240 by 15840.
  auto width = s.integer("width", layout_.pageWidth, kMaxTwips);
  if (!width) return width.error();
  auto height = s.integer("height", layout_.pageHeight, kMaxTwips);
  if (!height) return height.error();
  auto orientation = choice(s, "orientation", kOrientations);
  if (!orientation) return orientation.error();
  if (*width == 0 || *height == 0) return fail("the page needs a width and a height");
  // Kept in portrait sense; the orientation turns the sheet.
  layout_.pageWidth = std::min(*width, *height);
  // With width=20000 alone, the height stays 15840 and the page becomes 15840 by 20000. A wide
  // page does not turn landscape by itself; that takes orientation=.
  layout_.pageHeight = std::max(*width, *height);
  if (*orientation) layout_.orientation = **orientation;
  return {};
}

Status LayoutParser::margins(LayoutStatement& s) {
  // Pairs each setting with the member it fills, so that the four sides share one range check. A
  // side not named keeps its present value.
  const std::array<std::pair<const char*, int*>, 4> sides = {{{"left", &layout_.marginLeft},
                                                              {"top", &layout_.marginTop},
                                                              {"right", &layout_.marginRight},
                                                              {"bottom", &layout_.marginBottom}}};
  for (const auto& [key, target] : sides) {
    auto value = s.integer(key, *target, kMaxTwips);
    if (!value) return value.error();
    *target = *value;
  }
  return {};
}

Status LayoutParser::group(LayoutStatement& s) {
  Group g;
  g.line = s.line();
  auto name = s.text("name");
  auto field = s.text("field");
  if (!name || !field) return fail("a group needs name= and field=");
  // Bands refer to groups by name without regard to case, so two names differing only in case
  // would be ambiguous and count as the same.
  if (layout_.group(*name)) return fail("group \"" + *name + "\" is defined twice");
  // Tested before the group is added: the sixteenth is accepted, the seventeenth refused.
  if (layout_.groups.size() >= kMaxLayoutGroups) {
    return fail("a layout may have at most " + std::to_string(kMaxLayoutGroups) + " groups");
  }
  g.name = *name;
  g.field = *field;
  auto by = choice(s, "by", kGroupBys);
  if (!by) return by.error();
  if (*by) g.by = **by;
  g.keepTogether = s.flag("keepTogether");
  // The order of the group lines is the nesting, outermost first.
  layout_.groups.push_back(std::move(g));
  return {};
}

Status LayoutParser::band(LayoutStatement& s, BandKind kind) {
  Band b;
  b.kind = kind;
  b.line = s.line();
  if (layout_.bands.size() >= kMaxLayoutBands) {
    return fail("a layout may have at most " + std::to_string(kMaxLayoutBands) + " bands");
  }
  // A band without height= gets 0 and can then hold only items that end at its top edge.
  auto height = s.integer("height", 0, kMaxTwips);
  if (!height) return height.error();
  b.height = *height;
  b.keepWithNext = s.flag("keepWithNext");
  b.newPage = s.flag("newPage");
  b.repeat = s.flag("repeat");
  if (b.repeat && kind != BandKind::GroupHeader) return fail("only a group header repeats");
  if (kind == BandKind::GroupHeader || kind == BandKind::GroupFooter) {
    auto name = s.text("group");
    if (!name) return fail(s.keyword() + " needs group=");
    // Looked up at once, so the group line must stand above this band.
    if (!layout_.group(*name)) return fail("unknown group \"" + *name + "\"");
    b.group = *name;
  }
  layout_.bands.push_back(std::move(b));
  return {};
}

// Takes the base font by value and changes only what the statement names, for the layout's own
// font as well as for an item's. When both font= and family= are given, family= wins because it is
// read last.
Result<FontStyle> LayoutParser::font(LayoutStatement& s, FontStyle base) {
  if (auto family = s.text("font")) base.family = *family;
  if (auto family = s.text("family")) base.family = *family;
  auto size = s.number("size", base.size, kMinFontSize, kMaxFontSize);
  if (!size) return size.error();
  base.size = *size;
  if (s.flag("bold")) base.bold = true;
  if (s.flag("italic")) base.italic = true;
  // The bold and italic flags can only switch a style on, so plain is the way to drop one that was
  // inherited. It is applied last and also overrides bold or italic on the same line.
  if (s.flag("plain")) base.bold = base.italic = false;
  return base;
}

Status LayoutParser::itemLook(LayoutStatement& s, Item& it) {
  auto f = font(s, layout_.font);
  if (!f) return f.error();
  it.font = *f;
  auto align = choice(s, "align", kAligns);
  if (!align) return align.error();
  if (*align) it.align = **align;
  // Only these kinds read format=; for the others the format stays at its default.
  if (it.kind == ItemKind::Field || it.kind == ItemKind::Today || it.kind == ItemKind::Lookup) {
    auto format = choice(s, "format", kFormats);
    if (!format) return format.error();
    if (*format) it.format = **format;
  }
  return {};
}

Status LayoutParser::item(LayoutStatement& s, ItemKind kind) {
  if (layout_.bands.empty()) return fail(s.keyword() + " must follow a band");
  // Counts the items of the whole layout, not of one band; the 1001st is refused.
  if (++items_ > kMaxLayoutItems) {
    return fail("a layout may have at most " + std::to_string(kMaxLayoutItems) + " items");
  }
  Item it;
  it.kind = kind;
  it.line = s.line();
  const std::array<std::pair<const char*, int*>, 4> box = {
      {{"x", &it.box.x}, {"y", &it.box.y}, {"width", &it.box.width}, {"height", &it.box.height}}};
  for (const auto& [key, target] : box) {
    // A position or size left out is 0; whether that will do is decided further down, once the
    // kind's own settings are read.
    auto value = s.integer(key, 0, kMaxTwips);
    if (!value) return value.error();
    *target = *value;
  }
  it.continued = s.flag("continued");
  switch (kind) {
    case ItemKind::Line:
    case ItemKind::Box: {
      auto pen = s.integer("pen", it.pen, kMaxPen);
      if (!pen) return pen.error();
      it.pen = *pen;
      break;
    }
    case ItemKind::Text: {
      // The text may stand alone in quotes or as text=; the quoted form is tried first.
      auto text = s.quoted();
      if (!text) text = s.text("text");
      if (!text) return fail("text needs a \"quoted text\"");
      it.text = *text;
      break;
    }
    case ItemKind::PageNumber:
      // Without a template the page number stands alone.
      it.text = s.quoted().value_or("{page}");
      break;
    case ItemKind::Lookup:
    case ItemKind::Field:
    case ItemKind::Memo: {
      auto field = s.text("field");
      if (!field) return fail(s.keyword() + " needs field=");
      // The name is kept unchecked, since no table is known yet; LayoutBinding::bind() checks it
      // and uses the item's line for its message.
      it.field = *field;
      if (kind == ItemKind::Lookup) {
        auto table = s.text("table");
        if (!table) return fail("lookup needs table=");
        it.table = *table;
      }
      if (kind == ItemKind::Field) {
        // Stays an optional, so that no hide= at all can be told from one with an empty value.
        it.hide = s.text("hide");
        it.hideRepeats = s.flag("hideRepeats");
      }
      break;
    }
    case ItemKind::Today:
      break;
  }
  // Lines and boxes have no font or alignment, and a width of 0 is valid for them, as in a
  // vertical line.
  if (kind != ItemKind::Line && kind != ItemKind::Box) {
    if (auto look = itemLook(s, it); !look) return look;
    if (it.box.width == 0) return fail(s.keyword() + " needs a width");
  }
  Band& band = layout_.bands.back();
  // The mark has a meaning only where the band is printed again on a later page, which the band's
  // repeat flag decides.
  if (it.continued && !band.repeat) {
    return fail("only the items of a repeated group header can be marked continued");
  }
  // Touching the lower edge is allowed: in a band of height 400, y=160 with height=240 ends at 400
  // and fits, while y=200 ends at 440 and is refused. Both parts are at most 288000, so the sum
  // stays well inside an int.
  if (it.box.bottom() > band.height) {
    return fail(s.keyword() + " reaches below its band (height " + std::to_string(band.height) +
                ")");
  }
  band.items.push_back(std::move(it));
  return {};
}

}  // namespace almanor::report
