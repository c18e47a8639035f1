// The picker as designed: every object with its place in twips, its text,
// binding, display format and hint; then the handlers and custom methods.

#include <array>
#include <vector>

#include "forms/eow/date_search_form.h"
#include "planner/kit/hints.h"

namespace almanor::eow {
namespace {

using form::EventType;
using form::ObjectKind;
using form::ObjectSpec;

// The path joins the frame's name and the record's name from weekTable(). The function cellPath in
// date_search_form.cpp spells out the same path, so a renamed frame or record has to change there
// too.
constexpr std::string_view kRow = "EOW.EOWRecord";

// The row of the week table: the year and month of the week's Monday at the
// left, then the days Monday to Sunday. Each calculated day is one day
// before the cell to its right; the Sunday is the table's own field.
struct DayCell {
  // The object's name and, for the Sunday, also the name of the table field it shows.
  std::string_view name;
  form::Rect rect;
  std::string_view right;  // the cell one day later; "" for the Sunday
};
// The same seven names stand in kCellOfWeekday in date_search_form.cpp, there in the order Sunday
// to Saturday; a name changed in one list has to change in the other.
constexpr std::array<DayCell, 7> kDayCells = {{
    {"Monday", {2460, 0, 451, 300}, "Tuesday"},
    {"Tuesday", {3016, 0, 435, 300}, "Wednesday"},
    {"Wednesday", {3556, 0, 481, 300}, "Thursday"},
    {"Thursday", {4142, 0, 465, 300}, "Friday"},
    {"Friday", {4712, 0, 391, 301}, "Saturday"},
    {"Saturday", {5208, 0, 451, 301}, "Eow_date"},
    {"Eow_date", {5764, 0, 450, 301}, ""},
}};

// Column headings of the header, at y 75 in it.
struct Heading {
  std::string_view text;
  int x;
};
// Each x is 30 more than that of the day cell below, such as 2490 over Monday's 2460. Header and
// the EOW frame both start at x 210, so the two sets of offsets line up.
constexpr std::array<Heading, 7> kHeadings = {{
    {"Mon", 2490},
    {"Tue", 3046},
    {"Wed", 3586},
    {"Thu", 4172},
    {"Fri", 4742},
    {"Sat", 5238},
    {"Sun", 5794},
}};

// Header and its headings come first, then the frame, its record and the record's cells, so that a
// parent's row precedes those of its children.
std::vector<ObjectSpec> weekTable() {
  std::vector<ObjectSpec> rows = {
      {.kind = ObjectKind::Box, .rect = {30, 30, 6930, 3465}},
      {.kind = ObjectKind::Box, .name = "Header", .rect = {210, 210, 6469, 391}},
  };
  for (const Heading& h : kHeadings) {
    rows.push_back({.kind = ObjectKind::Text,
                    .parent = "Header",
                    .rect = {h.x, 75, 400, 240},
                    .text = h.text});
  }
  rows.push_back({.kind = ObjectKind::TableFrame,
                  .name = "EOW",
                  .rect = {210, 571, 6469, 2059},
                  .table = "EOW.DB",
                  .hint = "Select date for paste"});
  rows.push_back({.kind = ObjectKind::Record,
                  .name = "EOWRecord",
                  .parent = "EOW",
                  .rect = {0, 75, 6318, 315}});
  // No table field is named here: the value comes from the calculation that buildDesign sets.
  rows.push_back({.kind = ObjectKind::Field,
                  .name = "EOWStart",
                  .parent = kRow,
                  .rect = {105, 0, 2250, 300},
                  .format = DisplayFormat::YearMonth,
                  .flags = form::ReadOnly});
  // Only the Sunday, which has no cell to its right, is bound to a field; the other six days stay
  // unbound and are calculated from it.
  for (const DayCell& cell : kDayCells) {
    // The picker writes no table: not even its own Sunday field.
    rows.push_back({.kind = ObjectKind::Field,
                    .name = cell.name,
                    .parent = kRow,
                    .rect = cell.rect,
                    .field = cell.right.empty() ? cell.name : "",
                    .format = DisplayFormat::DayNumber,
                    .flags = form::ReadOnly});
  }
  return rows;
}

// The buttons, each an icon and a text on its face.
const std::vector<ObjectSpec>& buttons() {
  // The texts of the three captions are only starting values. The form rewrites TodayText,
  // PasteText and Close_Text by name at run time, and setFocus shows PasteButton only while the
  // picker has an opener.
  static const std::vector<ObjectSpec> rows = {
      {.kind = ObjectKind::Button,
       .name = "TodayButton",
       .rect = {360, 2790, 2160, 480},
       .hint = "Move to today's date"},
      {.kind = ObjectKind::Picture,
       .parent = "TodayButton",
       .rect = {90, 90, 300, 300},
       .icon = "today"},
      {.kind = ObjectKind::Text,
       .name = "TodayText",
       .parent = "TodayButton",
       .rect = {495, 120, 1500, 240},
       .text = "Today"},
      {.kind = ObjectKind::Button,
       .name = "PasteButton",
       .rect = {2707, 2790, 2160, 480},
       .flags = form::Hidden,
       .hint = "Replace highlighted value with paste date"},
      {.kind = ObjectKind::Picture,
       .parent = "PasteButton",
       .rect = {83, 90, 300, 300},
       .icon = "paste"},
      {.kind = ObjectKind::Text,
       .name = "PasteText",
       .parent = "PasteButton",
       .rect = {525, 120, 1455, 240},
       .text = "Paste"},
      {.kind = ObjectKind::Button,
       .name = "CloseButton",
       .rect = {5054, 2790, 1319, 480},
       .hint = "Close this dialog"},
      {.kind = ObjectKind::Picture,
       .parent = "CloseButton",
       .rect = {90, 90, 300, 300},
       .icon = "close"},
      {.kind = ObjectKind::Text,
       .name = "Close_Text",
       .parent = "CloseButton",
       .rect = {517, 120, 645, 240},
       .text = "Return"},
  };
  return rows;
}

}  // namespace

DateSearchForm::DateSearchForm(form::Engine& engine)
    : form::Form(engine, "DateSearchForm", "Calendar Search", form::Size{7005, 3540}) {
  // The objects have to exist before registerHandlers, which looks up the day cells by path.
  buildDesign();
  registerMethods();
  registerHandlers();
}

void DateSearchForm::buildDesign() {
  build(weekTable());
  build(buttons());
  const std::string row(kRow);
  // The month shown is the Monday's, even when the week ends in the next one: the row of Sunday 3
  // March 2024 begins on 26 February and is headed by February. The path is captured by copy
  // because the local string is gone when the calculation runs.
  obj(row + ".EOWStart").setCalc([this, row] { return obj(row + ".Monday").value(); });
  // Each cell leans on its right neighbour, so a value travels from the Sunday leftwards: with the
  // 14th as Sunday, Saturday gives 13, Friday 12, and so on down to 8 for Monday.
  for (const DayCell& cell : kDayCells) {
    if (cell.right.empty()) continue;
    // Read in the row being shown: a frame draws every row with the cell.
    obj(row + "." + std::string(cell.name))
        .setCalc([right = &obj(row + "." + std::string(cell.right))]() -> Value {
          const std::optional<Date> later = right->value().asDate();
          // A blank neighbour gives a blank cell, so a row without a Sunday date is blank all the
          // way to Monday, and choose() ignores a click there.
          return later ? Value::date(*later - 1) : Value();
        });
  }
}

void DateSearchForm::registerMethods() {
  const auto none = std::nullopt;
  method({"SetOtherForm",
          {{"FormWindowTitle", FieldType::Alpha}},
          none,
          [this](const std::vector<Value>& a) {
            SetOtherForm(a[0].text().value_or(""));
            return Value();
          }});
  // A blank date is passed on as an empty optional, on which SelectDate returns without moving or
  // changing the paste date.
  method({"SelectDate", {{"theDate", FieldType::Date}}, none, [this](const std::vector<Value>& a) {
            SelectDate(a[0].asDate());
            return Value();
          }});
  method({"MoveToToday", {}, none, [this](const std::vector<Value>&) {
            MoveToToday();
            return Value();
          }});
  // The one method here with a result, hence the Date in the third place. The C++ WeekEnding takes
  // a plain Date, so a blank is answered with a blank before the call.
  method({"WeekEnding",
          {{"TheDate", FieldType::Date}},
          FieldType::Date,
          [this](const std::vector<Value>& a) {
            const std::optional<Date> day = a[0].asDate();
            return day ? Value::date(WeekEnding(*day)) : Value();
          }});
}

void DateSearchForm::registerHandlers() {
  using form::Event;
  onForm(EventType::Open, [this](Event& e) { open(e); });
  // Whether there is an opener is looked at on each focus, not once at opening, because
  // SetOtherForm can link the picker after it has opened.
  onForm(EventType::SetFocus, [this](Event& e) { setFocus(e); });
  onForm(EventType::Action, [this](Event& e) { action(e); });

  for (const DayCell& day : kDayCells) {
    // The reference names the form's own object and not a loop variable, so the handlers that
    // capture it stay valid after the loop, as long as that object lives. All seven cells share
    // two methods, which are told by this argument which cell was meant.
    form::FormObject& cell = obj(std::string(kRow) + "." + std::string(day.name));
    on(cell.path(), EventType::MouseClick, [this, &cell](Event& e) { day_mouseClick(cell, e); });
    on(cell.path(), EventType::KeyPhysical, [this, &cell](Event& e) { day_keyPhysical(cell, e); });
  }

  on("TodayButton", EventType::Open, [this](Event& e) { TodayButton_open(e); });
  on("TodayButton", EventType::PushButton, [this](Event& e) { TodayButton_pushButton(e); });
  on("PasteButton", EventType::PushButton, [this](Event& e) { PasteButton_pushButton(e); });
  on("CloseButton", EventType::PushButton, [this](Event& e) { CloseButton_pushButton(e); });
  kit::registerHints(*this);
}

}  // namespace almanor::eow

ALMANOR_FORM_ENTRY(almanor::eow::DateSearchForm)
