// The window as designed: every object with its place in twips, its text,
// binding and display format; then its handlers and custom methods.

#include <array>
#include <vector>

#include "forms/diary/diary_form.h"
#include "planner/kit/hints.h"
#include "planner/kit/labelled_field.h"

namespace almanor::diary {
namespace {

using form::ObjectKind;
using form::ObjectSpec;

constexpr std::string_view kTable = "DIARY.DB";

// The group holds every bound object; the long date heads it.
const std::vector<ObjectSpec>& groupObjects() {
  static const std::vector<ObjectSpec> rows = {
      {.kind = ObjectKind::Group, .name = "FieldGroup", .rect = {72, 120, 9375, 5778},
       .table = kTable},
      {.kind = ObjectKind::Field, .name = "Date1", .parent = "FieldGroup",
       .rect = {183, 15, 4080, 240}, .field = "Date", .format = DisplayFormat::DateWeekdayLong,
       .flags = form::ReadOnly},
  };
  return rows;
}

const std::vector<ObjectSpec>& pageObjects() {
  static const std::vector<ObjectSpec> rows = {
      {.kind = ObjectKind::Button, .name = "Date_Button", .rect = {2415, 525, 405, 360},
       .icon = "calendar"},
      {.kind = ObjectKind::Button, .name = "Created_Button", .rect = {7440, 525, 405, 360},
       .icon = "calendar"},
      {.kind = ObjectKind::Button, .name = "Reports_Button", .rect = {8400, 150, 945, 705},
       .icon = "reports"},
      {.kind = ObjectKind::Text, .parent = "Reports_Button", .rect = {135, 427, 675, 195},
       .text = "Reports"},
      {.kind = ObjectKind::Button, .name = "Close_Button", .rect = {8400, 1020, 945, 705},
       .icon = "close"},
      {.kind = ObjectKind::Text, .name = "Label_Text", .parent = "Close_Button",
       .rect = {232, 420, 480, 195}, .text = "Close"},
      {.kind = ObjectKind::Button, .name = "ShowTableButton", .rect = {7440, 1005, 405, 420},
       .icon = "showtable"},
      {.kind = ObjectKind::Button, .name = "ShowFormButton", .rect = {7440, 1005, 405, 420},
       .flags = form::Hidden, .icon = "showform"},
      {.kind = ObjectKind::Text, .name = "DescriptionText", .rect = {252, 1641, 2010, 255},
       .text = "Description:"},
      {.kind = ObjectKind::Field, .name = "Desc", .parent = "FieldGroup",
       .rect = {165, 1815, 9075, 1110}, .field = "Desc", .flags = form::Memo},
      {.kind = ObjectKind::Text, .name = "NotesText", .rect = {252, 3069, 1290, 285},
       .text = "Notes:"},
      {.kind = ObjectKind::Field, .name = "Notes", .parent = "FieldGroup",
       .rect = {180, 3243, 9045, 2445}, .field = "Notes", .flags = form::Memo},
  };
  return rows;
}

const std::vector<kit::LabelledField> kLabelled = {
    {.name = "TaskNo", .parent = "FieldGroup", .path = "FieldGroup.TaskNo",
     .rect = {4788, 0, 2562, 300}, .label = "TaskNo : ", .labelWidth = 900,
     .format = DisplayFormat::Integer, .flags = form::ReadOnly},
    {.name = "Date", .parent = "FieldGroup", .path = "FieldGroup.Date",
     .rect = {105, 455, 2190, 315}, .label = "Date : ", .labelWidth = 660, .entry = "Date_Entry",
     .format = DisplayFormat::DateShort},
    {.name = "Rank", .parent = "FieldGroup", .path = "FieldGroup.Rank",
     .rect = {2925, 455, 1710, 315}, .label = "Rank : ", .labelWidth = 690, .entry = "rank_entry"},
    {.name = "Created", .parent = "FieldGroup", .path = "FieldGroup.Created",
     .rect = {4785, 470, 2565, 300}, .label = "Created : ", .labelWidth = 930,
     .entry = "Created_Entry", .format = DisplayFormat::DateShort},
    {.name = "Name", .parent = "FieldGroup", .path = "FieldGroup.Name",
     .rect = {105, 980, 7260, 315}, .label = "Task : ", .labelWidth = 660},
};

// The table view: a heading row of 391 twips over rows of 210.
const std::vector<ObjectSpec>& frameObjects() {
  static const std::vector<ObjectSpec> rows = {
      {.kind = ObjectKind::TableFrame, .name = "DIARY", .parent = "FieldGroup",
       .rect = {123, 1725, 9107, 3975}, .table = kTable, .flags = form::Hidden},
      {.kind = ObjectKind::Text, .parent = "FieldGroup.DIARY", .rect = {105, 75, 765, 240},
       .text = "Date"},
      {.kind = ObjectKind::Text, .parent = "FieldGroup.DIARY", .rect = {975, 75, 735, 240},
       .text = "Rank"},
      {.kind = ObjectKind::Text, .parent = "FieldGroup.DIARY", .rect = {1815, 75, 5280, 240},
       .text = "Task"},
      {.kind = ObjectKind::Text, .parent = "FieldGroup.DIARY", .rect = {7200, 75, 781, 240},
       .text = "Created"},
      {.kind = ObjectKind::Text, .parent = "FieldGroup.DIARY", .rect = {8086, 75, 736, 240},
       .text = "TaskNo"},
      {.kind = ObjectKind::Record, .name = "DiaryRecord", .parent = "FieldGroup.DIARY",
       .rect = {0, 391, 9107, 210}},
      {.kind = ObjectKind::Field, .name = "Date", .parent = "FieldGroup.DIARY.DiaryRecord",
       .rect = {105, 0, 765, 210}, .field = "Date", .format = DisplayFormat::DateShort},
      {.kind = ObjectKind::Field, .name = "Rank", .parent = "FieldGroup.DIARY.DiaryRecord",
       .rect = {975, 0, 735, 210}, .field = "Rank"},
      {.kind = ObjectKind::Field, .name = "Name", .parent = "FieldGroup.DIARY.DiaryRecord",
       .rect = {1815, 0, 5280, 210}, .field = "Name"},
      {.kind = ObjectKind::Field, .name = "Created", .parent = "FieldGroup.DIARY.DiaryRecord",
       .rect = {7200, 0, 781, 210}, .field = "Created", .format = DisplayFormat::DateShort},
      {.kind = ObjectKind::Field, .name = "TaskNo", .parent = "FieldGroup.DIARY.DiaryRecord",
       .rect = {8086, 0, 736, 210}, .field = "TaskNo", .format = DisplayFormat::Integer,
       .flags = form::ReadOnly},
  };
  return rows;
}

constexpr std::array<std::string_view, 4> kDetailView = {"DescriptionText", "FieldGroup.Desc",
                                                         "NotesText", "FieldGroup.Notes"};
constexpr std::array<std::string_view, 6> kButtons = {
    "Close_Button", "Date_Button", "Created_Button", "Reports_Button", "ShowTableButton",
    "ShowFormButton"};
constexpr std::array<kit::DateFields::DateField, 2> kDates = {{
    {"Date", "FieldGroup.Date", "Date_Entry", "Date_Button"},
    {"Created", "FieldGroup.Created", "Created_Entry", "Created_Button"},
}};

constexpr std::string_view kDateHint = "Select date from a calendar";
constexpr std::string_view kMemoHint = "Formatted memo field";
constexpr std::array<kit::Hint, 9> kHints = {{
    {"Date_Button", kDateHint},
    {"Created_Button", kDateHint},
    {"Reports_Button", "Reports form"},
    {"Close_Button", "Close this form"},
    {"ShowTableButton", "Show table"},
    {"ShowFormButton", "Show form"},
    {"FieldGroup.Desc", kMemoHint},
    {"FieldGroup.Notes", kMemoHint},
    {"FieldGroup.TaskNo", "Key field"},
}};

const kit::TaskForm::Layout kLayout = {
    .frame = "FieldGroup.DIARY",
    .frameName = "FieldGroup.DIARY.DiaryRecord.Name",
    .detail = kDetailView,
    .buttons = kButtons,
    .dates = kDates,
    .pickerPlace = std::nullopt,  // the picker's own stored place and size
    .reportKind = "Calendar",
};

}  // namespace

DiaryForm::DiaryForm(form::Engine& engine)
    : kit::TaskForm(engine, "DIARY_Form", "Calendar", form::Size{9750, 6465}, kLayout,
                     {.beforePost = {},
                      .fillIn = [this] { fillDate(); },
                      .afterDelete = [this] { tellMainDeletedHere(); }}) {
  buildDesign();
  registerHandlers();
}

void DiaryForm::buildDesign() {
  setMaster(std::string(kTable));
  build(groupObjects());
  build(kit::labelledFields(kLabelled));
  build(pageObjects());
  build(frameObjects());
}

void DiaryForm::registerHandlers() {
  registerShared();
  kit::registerHints(*this, kHints);
  method({"AddRecord", {{"theDate", FieldType::Date}}, std::nullopt,
          [this](const std::vector<Value>& a) {
            AddRecord(a[0].asDate());
            return Value();
          }});
}

}  // namespace almanor::diary

ALMANOR_FORM_ENTRY(almanor::diary::DiaryForm)
