// The window as designed: every object with its place in twips, its text,
// binding, hint and roles; then its handlers and custom methods.

#include <array>
#include <span>
#include <vector>

#include "forms/almrep/reports_form.h"
#include "planner/kit/button_shield.h"
#include "planner/kit/hints.h"
#include "planner/kit/roles.h"
#include "planner/reports/report_kinds.h"
#include "planner/reports/reports_objects.h"

namespace almanor::almrep {
namespace {

using form::EventType;
using form::ObjectKind;
using form::ObjectSpec;
using form::Rect;

// Title1, Title3, Qty and WeekEndingDate are bound to this table. Title2 has no binding;
// arrangeFor fills it with the kind chosen, hence its read-only and no-tab flags.
constexpr std::string_view kVar = "VAR.DB";

// Rectangles read x, y, width, height from the parent's corner, and a parent is named by its full
// dotted path and listed before its children. Objects that share a place are shown one at a time:
// TaskGroup and CardGroup, the two length radios and the two orientation pictures are switched by
// arrangeFor and ReportSetup. Radio fields stand here empty; optionObjects adds their options.
const std::vector<ObjectSpec>& fixedObjects() {
  static const std::vector<ObjectSpec> rows = {
      {.kind = ObjectKind::Radio, .name = "ReportRadio", .rect = {480, 1560, 8637, 505}},

      {.kind = ObjectKind::Group, .name = "TitleGroup", .rect = {450, 135, 5010, 1170}},
      {.kind = ObjectKind::Text,
       .parent = "TitleGroup",
       .rect = {60, 90, 1470, 255},
       .text = "Report Titles:"},
      {.kind = ObjectKind::Field,
       .name = "Title1",
       .parent = "TitleGroup",
       .rect = {405, 390, 4545, 270},
       .table = kVar,
       .field = "Title1"},
      {.kind = ObjectKind::Field,
       .name = "Title2",
       .parent = "TitleGroup",
       .rect = {405, 645, 4545, 270},
       .flags = form::ReadOnly | form::NoTab},
      {.kind = ObjectKind::Field,
       .name = "Title3",
       .parent = "TitleGroup",
       .rect = {405, 900, 4545, 270},
       .table = kVar,
       .field = "Title3"},

      {.kind = ObjectKind::Box, .name = "OptionsBox", .rect = {510, 2310, 8625, 3375}},

      {.kind = ObjectKind::Group,
       .name = "TaskGroup",
       .parent = "OptionsBox",
       .rect = {690, 195, 7230, 2895}},
      {.kind = ObjectKind::Text,
       .parent = "OptionsBox.TaskGroup",
       .rect = {30, 345, 570, 285},
       .text = "Print"},
      {.kind = ObjectKind::Radio,
       .name = "DepthRadio",
       .parent = "OptionsBox.TaskGroup",
       .rect = {720, 15, 3415, 1005}},
      {.kind = ObjectKind::Group,
       .name = "FilterText",
       .parent = "OptionsBox.TaskGroup",
       .rect = {4350, 360, 2880, 300}},
      {.kind = ObjectKind::Text,
       .parent = "OptionsBox.TaskGroup.FilterText",
       .rect = {0, 0, 450, 285},
       .text = "for"},
      {.kind = ObjectKind::Text,
       .parent = "OptionsBox.TaskGroup.FilterText",
       .rect = {2010, 0, 870, 285},
       .text = "records"},
      {.kind = ObjectKind::Radio,
       .name = "FilterRadio",
       .parent = "OptionsBox.TaskGroup",
       .rect = {4860, 0, 1285, 1360}},
      {.kind = ObjectKind::Field,
       .name = "Qty",
       .parent = "OptionsBox.TaskGroup",
       .rect = {0, 1560, 840, 270},
       .table = kVar,
       .field = "Qty",
       .format = DisplayFormat::Integer,
       .flags = form::DropDown},
      {.kind = ObjectKind::List,
       .name = "Qty_List",
       .parent = "OptionsBox.TaskGroup.Qty",
       .rect = {585, 15, 240, 240}},
      {.kind = ObjectKind::Radio,
       .name = "ChoreLengthRadio",
       .parent = "OptionsBox.TaskGroup",
       .rect = {1050, 1350, 1365, 720}},
      {.kind = ObjectKind::Radio,
       .name = "DiaryLengthRadio",
       .parent = "OptionsBox.TaskGroup",
       .rect = {1050, 1345, 1365, 725}},
      {.kind = ObjectKind::Text,
       .name = "WeekEndingText",
       .parent = "OptionsBox.TaskGroup",
       .rect = {2640, 1560, 1815, 285},
       .text = "from week ending"},
      {.kind = ObjectKind::Field,
       .name = "WeekEndingDate",
       .parent = "OptionsBox.TaskGroup",
       .rect = {4560, 1560, 2595, 270},
       .table = kVar,
       .field = "WeekEndingDate",
       .format = DisplayFormat::DateLongPadded,
       .flags = form::DropDown},
      {.kind = ObjectKind::List,
       .name = "WeekEnding_List",
       .parent = "OptionsBox.TaskGroup.WeekEndingDate",
       .rect = {2340, 15, 240, 240}},

      {.kind = ObjectKind::Group,
       .name = "CardGroup",
       .parent = "OptionsBox",
       .rect = {1785, 210, 4705, 2325}},
      {.kind = ObjectKind::Text,
       .parent = "OptionsBox.CardGroup",
       .rect = {210, 345, 570, 285},
       .text = "Print"},
      {.kind = ObjectKind::Text,
       .parent = "OptionsBox.CardGroup",
       .rect = {420, 1620, 450, 285},
       .text = "for"},
      {.kind = ObjectKind::Text,
       .parent = "OptionsBox.CardGroup",
       .rect = {3105, 1605, 870, 285},
       .text = "records"},
      {.kind = ObjectKind::Radio,
       .name = "DepthRadio",
       .parent = "OptionsBox.CardGroup",
       .rect = {990, 15, 3535, 990}},
      {.kind = ObjectKind::Radio,
       .name = "FilterRadio",
       .parent = "OptionsBox.CardGroup",
       .rect = {985, 1260, 1825, 1050}},

      {.kind = ObjectKind::Group,
       .name = "OrientationGroup",
       .parent = "OptionsBox",
       .rect = {6105, 2415, 2250, 740}},
      {.kind = ObjectKind::Radio,
       .name = "OrientationRadio",
       .parent = "OptionsBox.OrientationGroup",
       .rect = {15, 15, 2175, 710}},
      {.kind = ObjectKind::Picture,
       .name = "OrientationPortrait",
       .parent = "OptionsBox.OrientationGroup",
       .rect = {1545, 45, 600, 600},
       .icon = "portrait"},
      {.kind = ObjectKind::Picture,
       .name = "OrientationLandscape",
       .parent = "OptionsBox.OrientationGroup",
       .rect = {1530, 30, 600, 600},
       .icon = "landscape"},

      {.kind = ObjectKind::Button,
       .name = "View_Button",
       .rect = {6210, 150, 945, 705},
       .icon = "view",
       .hint = "View selected report on screen",
       .roles = kit::Shielded},
      {.kind = ObjectKind::Text,
       .parent = "View_Button",
       .rect = {135, 427, 675, 195},
       .text = "  View"},
      {.kind = ObjectKind::Button,
       .name = "Print_Button",
       .rect = {7305, 150, 945, 705},
       .icon = "print",
       .hint = "Print selected report",
       .roles = kit::Shielded},
      {.kind = ObjectKind::Text,
       .parent = "Print_Button",
       .rect = {135, 427, 675, 195},
       .text = "Print"},
      {.kind = ObjectKind::Button,
       .name = "Close_Button",
       .rect = {8400, 150, 945, 705},
       .icon = "close",
       .hint = "Close this form",
       .roles = kit::Shielded},
      {.kind = ObjectKind::Text,
       .name = "Label_Text",
       .parent = "Close_Button",
       .rect = {187, 427, 480, 195},
       .text = "Close"},

      {.kind = ObjectKind::Group, .name = "SheetGroup", .rect = {9360, 3870, 2700, 1600}},
      {.kind = ObjectKind::Radio,
       .name = "PerSheetRadio",
       .parent = "SheetGroup",
       .rect = {15, 15, 2600, 710}},
      {.kind = ObjectKind::Text,
       .parent = "SheetGroup",
       .rect = {60, 900, 780, 285},
       .text = "Sheet:"},
      {.kind = ObjectKind::Radio,
       .name = "SheetPaperRadio",
       .parent = "SheetGroup",
       .rect = {870, 870, 1500, 710}},
  };
  return rows;
}

// The options of a radio field, with the hints of the first ones: side by
// side at the given places, or one under the other, filling the field.
struct RadioField {
  std::string_view path;
  // The spans only view their arrays, so what they point to has to outlive this table.
  std::span<const reports::Option> options;
  // Matched to the options by position; it may be shorter, and the options beyond its end get an
  // empty hint.
  std::span<const std::string_view> hints = {};
};

// In the order of reports::kTaskFilters: reordering the options there without these lines would
// put a hint on the wrong option.
constexpr std::array<std::string_view, 3> kTaskFilterHints = {
    "Records are considered Open if no Finished date is specified",
    "Records with a Started date and no Finished date",
    "Records are considered Finished if Finished date is specified"};
constexpr std::array<std::string_view, 2> kCardFilterHints = {
    "Record is considered Business if Firm is specified",
    "Record is considered Non Business if Firm is not specified"};

// Drives two loops: optionObjects makes the options from it and registerHandlers attaches the push
// handler. A radio designed above but left out here would get neither.
const std::array<RadioField, 10> kRadioFields = {{
    {reports::objects::kKindRadio, reports::kKinds},
    {reports::objects::kTaskDepth, reports::kTaskDepths},
    {reports::objects::kTaskFilter, reports::kTaskFilters, kTaskFilterHints},
    {reports::objects::kChoreLength, reports::kChoreLengths},
    {reports::objects::kDiaryLength, reports::kDiaryLengths},
    {reports::objects::kCardDepth, reports::kCardDepths},
    {reports::objects::kCardFilter, reports::kCardFilters, kCardFilterHints},
    {reports::objects::kPaper, reports::kPapers},
    {reports::objects::kPerSheet, reports::kPagesPerSheet},
    {reports::objects::kSheetPaper, reports::kSheetPapers},
}};
// Left edges of the kind options inside ReportRadio, which stand at uneven steps. It needs an
// entry for each of reports::kKinds, since the index into it is not checked.
constexpr std::array<int, 3> kKindOptionX = {1389, 3898, 6137};

// Has to run after the fixed objects are built, because the size of an option is taken from the
// rectangle of its radio on the form.
std::vector<ObjectSpec> optionObjects(const form::Form& form) {
  std::vector<ObjectSpec> rows;
  for (const RadioField& radio : kRadioFields) {
    const Rect field = form.obj(radio.path).rect();
    const int n = static_cast<int>(radio.options.size());
    for (int i = 0; i < n; ++i) {
      const auto at = static_cast<std::size_t>(i);
      const reports::Option& o = radio.options[at];
      // The top is multiplied before it is divided, so rounding does not add up: a field 1001 high
      // with three options puts them at 0, 333 and 667, each 333 high. Places count from the
      // radio's corner.
      const Rect place = radio.path == reports::objects::kKindRadio
                             ? Rect{kKindOptionX[static_cast<std::size_t>(i)], 105, 1800, 285}
                             : Rect{0, i * field.h / n, field.w, field.h / n};
      // The label is more than display: for a kind option, option_pushButton hands this text to
      // ReportSetup, which sets it as the radio's value and looks the choice up among
      // reports::kKinds.
      rows.push_back({.kind = ObjectKind::RadioOption,
                      .name = o.name,
                      .parent = radio.path,
                      .rect = place,
                      .text = o.label,
                      .hint = at < radio.hints.size() ? radio.hints[at] : ""});
    }
  }
  return rows;
}

}  // namespace

// The guard is given LeaveForm as its way out, so a linked form hands the focus back instead of
// closing. The design is built before the handlers are registered, since they are attached to its
// objects by path.
ReportsForm::ReportsForm(form::Engine& engine)
    : form::Form(engine, "Rep_Form", "Almanor Reports", form::Size{12585, 6000}),
      links_(*this),
      guard_(*this, [this] { LeaveForm(); }) {
  buildDesign();
  registerMethods();
  registerHandlers();
}

void ReportsForm::buildDesign() {
  setMaster(std::string(kVar));
  build(fixedObjects());
  build(optionObjects(*this));
  std::vector<Value> quantities;
  // The drop-down offers 1 to 12 only; keepQtyInRange accepts numbers up to 255.
  for (std::int16_t n = 1; n <= 12; ++n) quantities.push_back(Value::shortInt(n));
  obj(std::string(reports::objects::kQty) + ".Qty_List").setItems(std::move(quantities));
}

// What other forms can call by name. Each entry gives the name, the parameters, the result type
// (nullopt for none) and a lambda that unpacks the Values for the typed member function.
void ReportsForm::registerMethods() {
  links_.registerSetOtherForm();
  method({"ReportSetup",
          {{"theReport", FieldType::Alpha}},
          std::nullopt,
          [this](const std::vector<Value>& a) {
            // A blank argument becomes an empty text, which makes ReportSetup keep the kind
            // already chosen, or take the calendar when there is none.
            ReportSetup(a[0].text().value_or(""));
            return Value();
          }});
  method({"SetWeekEnding",
          {{"theDate", FieldType::Date}},
          std::nullopt,
          [this](const std::vector<Value>& a) {
            SetWeekEnding(a[0].asDate());
            return Value();
          }});
  method({"IsAlreadyOpen", {}, FieldType::Logical, [this](const std::vector<Value>&) {
            return Value::logical(IsAlreadyOpen());
          }});
}

void ReportsForm::registerHandlers() {
  using form::Event;
  // open and setFocus return at once unless the event is the form's own, so events of its objects
  // do not repeat the setup.
  onForm(EventType::Open, [this](Event& e) { open(e); });
  onForm(EventType::SetFocus, [this](Event& e) { setFocus(e); });
  onForm(EventType::Action, [this](Event& e) { action(e); });
  // Leaving goes through the guard; Close_Button_pushButton issues MenuControlClose instead of
  // closing, so the button and the window menu share one way out.
  onForm(EventType::MenuAction, [this](Event& e) { guard_.menuAction(e); });

  // Every option of every radio field sets the report up anew once chosen.
  for (const RadioField& radio : kRadioFields) {
    // Captured by value, since the handler outlives the loop. A kind's option passes its own text
    // to ReportSetup; the others pass an empty one, which sets up the current kind again.
    const bool kind = radio.path == reports::objects::kKindRadio;
    on(radio.path, EventType::PushButton, [this, kind](Event& e) { option_pushButton(e, kind); });
  }
  const std::string_view qty = reports::objects::kQty;
  // ChangeValue corrects the number after the default has taken it; KeyPhysical corrects it before
  // the default, on Enter only, and sets the report up after each key. A value of 0 or 300 becomes
  // 1.
  on(qty, EventType::ChangeValue, [this](Event& e) { Qty_changeValue(e); });
  on(qty, EventType::KeyPhysical, [this](Event& e) { Qty_keyPhysical(e); });
  const std::string_view week = reports::objects::kWeek;
  // A week whose Sunday cannot be stored is refused before the default; any other date is snapped
  // after it, so a Wednesday becomes the Sunday four days later.
  on(week, EventType::ChangeValue, [this](Event& e) { WeekEndingDate_changeValue(e); });
  on(week, EventType::KeyPhysical, [this](Event& e) { WeekEndingDate_keyPhysical(e); });
  on(week, EventType::Error, [this](Event& e) { WeekEndingDate_error(e); });
  on(reports::objects::kWeekList, EventType::Open, [this](Event& e) { WeekEnding_List_open(e); });

  // The stored titles are edited in place, and written once changed.
  for (std::string_view title : {"TitleGroup.Title1", "TitleGroup.Title3"}) {
    // Called with an Action constant, this carries out a command; it is not the action(Event&)
    // handler bound above. Title2 is left out of the loop, as it has no stored field.
    on(title, EventType::SetFocus, [this](Event&) { action(form::Action::EditEnterFieldView); });
    on(title, EventType::ChangeValue, [this](Event& e) { Title_changeValue(e); });
  }
  on("TitleGroup", EventType::RemoveFocus, [this](Event& e) { TitleGroup_removeFocus(e); });

  kit::ButtonShield::protect(*this);
  // View and Print both post the record before they run the report, so an edit still pending is
  // stored first.
  on("View_Button", EventType::PushButton, [this](Event& e) { View_Button_pushButton(e); });
  on("Print_Button", EventType::PushButton, [this](Event& e) { Print_Button_pushButton(e); });
  on("Close_Button", EventType::PushButton, [this](Event& e) { Close_Button_pushButton(e); });

  kit::registerHints(*this);
  // Clears the message line so that no filter hint stays after the mouse has left the field.
  on(reports::objects::kTaskFilter, EventType::MouseExit, [this](Event&) { message(""); });
}

}  // namespace almanor::almrep

ALMANOR_FORM_ENTRY(almanor::almrep::ReportsForm)
