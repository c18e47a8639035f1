// The window as designed: every object with its place in twips, its text,
// binding, display format, hint and roles; then the handlers and custom
// methods.

#include <array>
#include <vector>

#include "forms/alm/alm_calendar.h"
#include "planner/kit/button_shield.h"
#include "planner/kit/hints.h"
#include "planner/kit/roles.h"

namespace almanor::alm {
namespace {

using form::EventType;
using form::ObjectKind;
using form::ObjectSpec;

// Shared by the Name fields of the day lists and of the to-do list.
constexpr std::string_view kNameHint = "Second click displays the entire record for edit";

// The top row and the to-do column. The lists are views of their tables:
// their fields take no typing. No button ever unlocks, changes, inserts or
// deletes the VAR.DB record: they are all shielded.
const std::vector<ObjectSpec>& fixedObjects() {
  // Built once, at the first call. A rect is left, top, width and height, and an object with a
  // parent is placed from the parent's corner: WeekEnding_List starts at 2490 and is 255 wide, so
  // it ends at 2745, inside the 2760 of WeekEndingDate. A nested parent is named by its path, as
  // in CHORE.ChoreRecord.
  static const std::vector<ObjectSpec> rows = {
      {.kind = ObjectKind::Text, .rect = {135, 45, 1335, 285}, .text = "Week ending"},
      {.kind = ObjectKind::Field,
       .name = "WeekEndingDate",
       .rect = {1485, 45, 2760, 265},
       .table = "VAR.DB",
       .field = "WeekEndingDate",
       .format = DisplayFormat::DateLong,
       .flags = form::DropDown},
      {.kind = ObjectKind::List,
       .name = "WeekEnding_List",
       .parent = "WeekEndingDate",
       .rect = {2490, 15, 255, 235}},
      {.kind = ObjectKind::Button,
       .name = "WeekPick_Button",
       .rect = {4335, 15, 405, 315},
       .icon = "calendar",
       .hint = "Select date from a calendar",
       .roles = kit::Shielded},
      {.kind = ObjectKind::Button,
       .name = "Today_Button",
       .rect = {5125, 150, 945, 705},
       .icon = "today",
       .hint = "Move calendar to today's date",
       .roles = kit::Shielded},
      {.kind = ObjectKind::Text,
       .name = "Today_Text",
       .parent = "Today_Button",
       .rect = {60, 232, 825, 390},
       .text = "Today"},
      {.kind = ObjectKind::Button,
       .name = "CardFile_Button",
       .rect = {6225, 150, 930, 705},
       .icon = "cardfile",
       .hint = "CardFile form",
       .roles = kit::Shielded},
      {.kind = ObjectKind::Text,
       .parent = "CardFile_Button",
       .rect = {105, 420, 705, 195},
       .text = "CardFile"},
      {.kind = ObjectKind::Button,
       .name = "Reports_Button",
       .rect = {7310, 151, 945, 705},
       .icon = "reports",
       .hint = "Reports form",
       .roles = kit::Shielded},
      {.kind = ObjectKind::Text,
       .parent = "Reports_Button",
       .rect = {135, 427, 675, 195},
       .text = "Reports"},
      {.kind = ObjectKind::Button,
       .name = "Exit_Button",
       .rect = {8400, 150, 945, 705},
       .icon = "exit",
       .hint = "Close Almanor",
       .roles = kit::Shielded},
      {.kind = ObjectKind::Text,
       .parent = "Exit_Button",
       .rect = {232, 420, 480, 195},
       .text = "Close"},

      {.kind = ObjectKind::Text, .rect = {5130, 916, 4140, 255}, .text = "To Do"},
      {.kind = ObjectKind::TableFrame,
       .name = "CHORE",
       .rect = {5085, 1141, 4380, 4754},
       .table = "CHORE.DB"},
      {.kind = ObjectKind::Record,
       .name = "ChoreRecord",
       .parent = "CHORE",
       .rect = {0, 75, 4380, 240}},
      {.kind = ObjectKind::Field,
       .name = "Name",
       .parent = "CHORE.ChoreRecord",
       .rect = {105, 0, 3390, 225},
       .field = "Name",
       .flags = form::ReadOnly,
       .hint = kNameHint},
      {.kind = ObjectKind::Field,
       .name = "Rank",
       .parent = "CHORE.ChoreRecord",
       .rect = {3600, 0, 525, 195},
       .field = "Rank",
       .flags = form::ReadOnly,
       .hint = "Second click displays the entire record"},
      {.kind = ObjectKind::Field,
       .name = "TaskNo",
       .parent = "CHORE.ChoreRecord",
       .rect = {4230, 0, 615, 195},
       .field = "TaskNo",
       .format = DisplayFormat::Integer,
       .flags = form::ReadOnly},
  };
  return rows;
}

// The week column: one group per weekday, 785 twips apart; the day list
// frames are 794 high with rows of 210, one under the other.
struct DayColumn {
  // The frame's place is measured on the window.
  int frameX, frameY, frameW;
  // Both are measured inside the row: the width of Name, which starts at 105, and the left edge of
  // TaskNo. With 3780 and 3990, Name ends at 3885 and leaves a gap of 105.
  int nameW, taskNoX;
};
// Indexed by WeekDay::offset, so the rows must stay in the order of the offsets, 0 to 6. The tops
// are listed rather than computed because their steps differ: 793 in most places, but 808 from the
// fourth frame to the fifth.
constexpr std::array<DayColumn, 7> kDayColumns = {{
    {894, 331, 4111, 3765, 3975},
    {879, 1124, 4125, 3780, 3990},
    {879, 1917, 4126, 3780, 3990},
    {879, 2710, 4125, 3780, 3990},
    {864, 3518, 4140, 3780, 3990},
    {864, 4311, 4140, 3780, 3990},
    {864, 5104, 4140, 3780, 3990},
}};
// Three rows fit whole: they start at 75 and are 210 high, so the third ends at 705.
constexpr int kFrameHeight = 794;
// The step of the labels and day numbers only. It is a little less than that of the frames, so a
// label sits 90 below its frame's top in the first group (421 against 331) and 27 below it in the
// last (5131 against 5104).
constexpr int kGroupSpacing = 785;

// Makes the same six objects for each weekday, with names and tables taken from weekDays() and
// places from kDayColumns.
std::vector<ObjectSpec> dayObjects() {
  std::vector<ObjectSpec> rows;
  for (const tables::WeekDay& day : tables::weekDays()) {
    // The offset is not checked here; it has to be within 0 to 6.
    const DayColumn& c = kDayColumns[static_cast<std::size_t>(day.offset)];
    const int dy = kGroupSpacing * day.offset;
    rows.push_back(
        {.kind = ObjectKind::Text, .rect = {114, 421 + dy, 765, 210}, .text = day.label});
    // This field has no table or field of its own: buildDesign gives it a calculated value.
    rows.push_back({.kind = ObjectKind::Field,
                    .name = day.dayField,
                    .rect = {234, 578 + dy, 555, 435},
                    .format = DisplayFormat::DayNumber,
                    .flags = form::ReadOnly});
    rows.push_back({.kind = ObjectKind::TableFrame,
                    .name = day.frame,
                    .rect = {c.frameX, c.frameY, c.frameW, kFrameHeight},
                    .table = day.table});
    rows.push_back({.kind = ObjectKind::Record,
                    .name = day.record,
                    .parent = day.frame,
                    .rect = {0, 75, c.frameW, 210}});
    rows.push_back({.kind = ObjectKind::Field,
                    .name = "Name",
                    .parent = day.recordPath,
                    .rect = {105, 0, c.nameW, 195},
                    .field = "Name",
                    .flags = form::ReadOnly,
                    .hint = kNameHint});
    // The field runs past the row's right edge: in the second column it starts at 3990 and is 615
    // wide, in a record of 4125.
    rows.push_back({.kind = ObjectKind::Field,
                    .name = "TaskNo",
                    .parent = day.recordPath,
                    .rect = {c.taskNoX, 0, 615, 195},
                    .field = "TaskNo",
                    .format = DisplayFormat::Integer,
                    .flags = form::ReadOnly});
  }
  return rows;
}

// Nothing comes back when the value holds no date. The index is not checked, so it must be one
// that `args` has.
std::optional<Date> dateArg(const std::vector<Value>& args, std::size_t i) {
  return args[i].asDate();
}

}  // namespace

// The design comes first, since the handlers are attached to its objects by name.
AlmCalendar::AlmCalendar(form::Engine& engine)
    : form::Form(engine, "ALM_Calendar", "Almanor", form::Size{9975, 6915}) {
  buildDesign();
  registerMethods();
  registerHandlers();
  offerFileMenu();
}

void AlmCalendar::buildDesign() {
  setMaster("VAR.DB");
  build(fixedObjects());
  build(dayObjects());
  // The lambdas keep a reference to `day`, so the entries of weekDays() must live as long as the
  // form.
  for (const tables::WeekDay& day : tables::weekDays()) {
    obj(day.dayField).setCalc([this, &day]() -> Value {
      // Takes the week last rebuilt, not the one in VAR.DB, so the day numbers stay in step with
      // the lists when another form has stored a different week.
      return Value::date(displayedWeek().day(day));
    });
    // With the week of 15 June 2020 shown and today the 17th, only Wednesday's number is
    // highlighted; in a week without today, none is.
    obj(day.dayField).setHighlightedWhen([this, &day] {
      return displayedWeek().day(day) == today();
    });
  }
}

// Makes the custom methods callable by name with a list of Values. Each entry gives the name, the
// parameters, the result type and a lambda that unpacks the arguments, calls the typed member and
// wraps its result.
void AlmCalendar::registerMethods() {
  // As a result type it marks a method that returns nothing, whose lambda hands back an empty
  // Value; as a parameter type it leaves the argument untyped.
  const auto none = std::nullopt;
  method({"WeekEnding",
          {{"TheDate", FieldType::Date}},
          FieldType::Date,
          [this](const std::vector<Value>& a) {
            const auto day = dateArg(a, 0);
            // WeekEnding takes a plain Date, so a missing date is answered here with an empty
            // Value.
            return day ? Value::date(WeekEnding(*day)) : Value();
          }});
  method({"DiaryUpdate", {}, none, [this](const std::vector<Value>&) {
            DiaryUpdate();
            return Value();
          }});
  method({"DiaryUpdate_2", {}, none, [this](const std::vector<Value>&) {
            DiaryUpdate_2();
            return Value();
          }});
  method({"EOWUpdate", {}, none, [this](const std::vector<Value>&) {
            EOWUpdate();
            return Value();
          }});
  method({"IsAlreadyOpen", {}, FieldType::Logical, [this](const std::vector<Value>&) {
            return Value::logical(IsAlreadyOpen());
          }});
  // The key is passed on as the Value it came in, and a missing date as an empty optional, which
  // MoveToDay has to deal with.
  method({"MoveToDay",
          {{"theDate", FieldType::Date}, {"keyValue", none}},
          none,
          [this](const std::vector<Value>& a) {
            MoveToDay(dateArg(a, 0), a[1]);
            return Value();
          }});
  method({"MoveToChore", {{"keyValue", none}}, none, [this](const std::vector<Value>& a) {
            MoveToChore(a[0]);
            return Value();
          }});
  // The arguments stand the other way round from MoveToDay: the key is first and the date second,
  // hence index 1 for the date.
  method({"DiarySyncToRec",
          {{"keyValue", none}, {"theDate", FieldType::Date}},
          FieldType::Logical,
          [this](const std::vector<Value>& a) {
            return Value::logical(DiarySyncToRec(a[0], dateArg(a, 1)));
          }});
  method({"ChoreSyncToRec",
          {{"keyValue", none}},
          FieldType::Logical,
          [this](const std::vector<Value>& a) { return Value::logical(ChoreSyncToRec(a[0])); }});
  method({"PasteDate", {{"theDate", FieldType::Date}}, none, [this](const std::vector<Value>& a) {
            PasteDate(dateArg(a, 0));
            return Value();
          }});
  method(
      {"DiarySyncToEOW", {{"theDate", FieldType::Date}}, none, [this](const std::vector<Value>& a) {
         DiarySyncToEOW(dateArg(a, 0));
         return Value();
       }});
}

// Ties events to the members that handle them; the names must match those in fixedObjects and
// dayObjects exactly.
void AlmCalendar::registerHandlers() {
  using form::Event;
  onForm(EventType::Open, [this](Event& e) { open(e); });
  onForm(EventType::Close, [this](Event& e) { close(e); });
  onForm(EventType::SetFocus, [this](Event& e) { setFocus(e); });
  onForm(EventType::RemoveFocus, [this](Event& e) { removeFocus(e); });
  onForm(EventType::Action, [this](Event& e) { action(e); });
  onForm(EventType::KeyPhysical, [this](Event& e) { keyPhysical(e); });
  // Choices from the menu set up by offerFileMenu arrive here.
  onForm(EventType::MenuAction, [this](Event& e) { fileCommand(e); });

  on("WeekEndingDate", EventType::SetFocus, [this](Event& e) { WeekEndingDate_setFocus(e); });
  on("WeekEndingDate", EventType::RemoveFocus, [this](Event& e) { WeekEndingDate_removeFocus(e); });
  on("WeekEndingDate", EventType::ChangeValue, [this](Event& e) { WeekEndingDate_changeValue(e); });
  on("WeekEndingDate", EventType::KeyPhysical, [this](Event& e) { WeekEndingDate_keyPhysical(e); });
  on("WeekEndingDate", EventType::NewValue, [this](Event& e) { WeekEndingDate_newValue(e); });
  on("WeekEndingDate", EventType::Error, [this](Event& e) { WeekEndingDate_error(e); });
  on("WeekEndingDate", EventType::Action, [this](Event& e) { WeekEndingDate_action(e); });
  on("WeekEnding_List", EventType::Open, [this](Event& e) { WeekEnding_List_open(e); });
  on("Today_Text", EventType::Open, [this](Event& e) { Today_Text_open(e); });

  on("WeekPick_Button", EventType::PushButton, [this](Event& e) { WeekPick_Button_pushButton(e); });
  on("Today_Button", EventType::PushButton, [this](Event& e) { Today_Button_pushButton(e); });
  on("CardFile_Button", EventType::PushButton, [this](Event& e) { CardFile_Button_pushButton(e); });
  on("Reports_Button", EventType::PushButton, [this](Event& e) { Reports_Button_pushButton(e); });
  on("Exit_Button", EventType::PushButton, [this](Event& e) { Exit_Button_pushButton(e); });
  // Both calls take the whole form, whose objects already carry their roles and hints from the
  // design tables.
  kit::ButtonShield::protect(*this);
  kit::registerHints(*this);

  // One set of handlers serves all the lists. The lambdas hold only the weekday, and dayList makes
  // the ListSide afresh at each event.
  for (const tables::WeekDay& day : tables::weekDays()) {
    // The full path is needed because every day list has a field called Name; Wednesday's is
    // WED.WedRecord.Name.
    const std::string name = std::string(day.recordPath) + ".Name";
    on(day.frame, EventType::Action, [this, &day](Event& e) { list_action(dayList(day), e); });
    on(day.frame, EventType::MouseClick,
       [this, &day](Event& e) { list_mouseClick(dayList(day), e); });
    // The event itself is dropped: list_setFocus needs only to know which list it was.
    on(day.frame, EventType::SetFocus, [this, &day](Event&) { list_setFocus(dayList(day)); });
    on(name, EventType::MouseClick, [this, &day](Event& e) { Name_mouseClick(dayList(day), e); });
  }
  // The same handlers as the day lists; choreList carries no weekday, so code they share must
  // allow for a null `day`.
  on("CHORE", EventType::Action, [this](Event& e) { list_action(choreList(), e); });
  on("CHORE", EventType::MouseClick, [this](Event& e) { list_mouseClick(choreList(), e); });
  on("CHORE", EventType::SetFocus, [this](Event&) { list_setFocus(choreList()); });
  // The to-do rows show a Rank beside the Name, and a click on either is handled alike.
  for (std::string_view field : {"CHORE.ChoreRecord.Name", "CHORE.ChoreRecord.Rank"}) {
    on(field, EventType::MouseClick, [this](Event& e) { Name_mouseClick(choreList(), e); });
  }
}

}  // namespace almanor::alm

// Stands outside the namespaces, so the class is named in full.
ALMANOR_FORM_ENTRY(almanor::alm::AlmCalendar)
