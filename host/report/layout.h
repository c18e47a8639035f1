#pragma once
// A report layout as read from its file: the page, the bands in the order they
// print, and the items of each band. Positions and sizes are in twips
// (1/1440 inch), items relative to the top left corner of their band.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host/report/font_style.h"
#include "host/report/print_settings.h"

namespace almanor::report {

// The most a layout file may hold; the reader refuses anything larger, so
// that no layout costs more than a moment to read and lay out, and every
// sum of positions stays far inside an int.
inline constexpr std::size_t kMaxLayoutBytes = std::size_t{256} * 1024;
inline constexpr std::size_t kMaxLayoutItems = 1000;
inline constexpr std::size_t kMaxLayoutBands = 100;
inline constexpr std::size_t kMaxLayoutGroups = 16;
inline constexpr int kMaxTwips = 288000;  // 200 inches, the largest page a PDF holds
inline constexpr int kMaxPen = 1440;
inline constexpr double kMinFontSize = 1;
inline constexpr double kMaxFontSize = 500;

enum class ItemKind { Text, Field, Memo, PageNumber, Today, Lookup, Line, Box };

// How a value shows; dates and numbers, other values as they are.
enum class ValueFormat {
  Default,       // dates "08/16/94", whole numbers without decimals
  Short,         // "08/16/94"
  Long,          // "August 22, 1993"
  LongPadded,    // "September 05, 1993"
  WeekdayLong,   // "Tuesday, August 16, 1994"
  Day,           // "22"
  Weekday,       // "Tuesday"
  WeekdayShort,  // "Tue"
  Month,         // "August"
  YearMonth,     // "1993 August"
  Integer,       // "42"
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int bottom() const { return y + height; }
  int right() const { return x + width; }
  bool operator==(const Rect&) const = default;
};

struct Item {
  ItemKind kind = ItemKind::Text;
  int line = 0;  // where the item stands in its file
  Rect box;
  FontStyle font;
  Align align = Align::Left;
  ValueFormat format = ValueFormat::Default;
  std::string text;   // Text: the text; PageNumber: a template with {page} and {pages}
  std::string field;  // Field, Memo, Lookup
  std::string table;  // Lookup: the table whose first record gives the value
  std::optional<std::string> hide;  // Field: a value shown as nothing (e.g. "~")
  bool hideRepeats = false;         // Field: shown only when it differs from the row before
  bool continued = false;           // shown only where its band is repeated on a new page
  int pen = 15;                     // Line, Box: stroke width
};

enum class BandKind {
  ReportHeader,
  PageHeader,
  GroupHeader,
  Detail,
  GroupFooter,
  PageFooter,
  ReportFooter
};

// How a group's key is taken from its field.
enum class GroupBy {
  Value,        // the value itself
  Week,         // the Monday of a date's week
  Month,        // the first of a date's month
  FirstLetter,  // the first letter of a text, without regard to case
};

struct Group {
  std::string name;
  std::string field;
  GroupBy by = GroupBy::Value;
  bool keepTogether = false;  // the rows of one key stay on one page when they fit on one
  int line = 0;
};

struct Band {
  BandKind kind = BandKind::Detail;
  int line = 0;
  int height = 0;
  std::string group;          // group headers and footers: the group's name
  bool keepWithNext = false;  // starts a new page unless the next band fits too
  bool newPage = false;       // always starts on a fresh page (not the first)
  bool repeat = false;        // group headers: again at the top of each page the group goes on to
  std::vector<Item> items;
};

struct Layout {
  std::string name;         // "ALMCTP"
  std::string file;         // the file it came from, for messages
  std::string masterTable;  // the table it runs on unless the caller names another
  int pageWidth = 12240;    // portrait sense: the shorter side
  int pageHeight = 15840;
  Orientation orientation = Orientation::Portrait;
  int marginLeft = 720;
  int marginTop = 720;
  int marginRight = 720;
  int marginBottom = 720;
  FontStyle font;
  std::vector<Group> groups;  // outermost first
  std::vector<Band> bands;

  const Group* group(const std::string& groupName) const;
  // The bands of one kind (and group), in file order.
  std::vector<const Band*> bandsOf(BandKind kind, const std::string& group = {}) const;
};

}  // namespace almanor::report
