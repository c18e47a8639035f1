// The window as designed: every object with its place in twips, its text,
// binding, display format, hint and roles; then its handlers and custom
// methods.

#include <array>
#include <vector>

#include "forms/diary/diary_form.h"
#include "planner/kit/roles.h"

namespace almanor::diary {
namespace {

using form::ObjectKind;
using form::ObjectSpec;

// The one table behind this window: it is set as the form's master, and both FieldGroup and the
// DIARY frame are bound to it, so all three have to name the same table.
constexpr std::string_view kTable = "DIARY.DB";

constexpr std::string_view kDateHint = "Select date from a calendar";
constexpr std::string_view kMemoHint = "Formatted memo field";
// Roles shared by Date_Button and Created_Button. Each of them also names its date field in
// .target, by full path because the buttons stand outside the group.
constexpr unsigned kDateButton = kit::Shielded | kit::DateButton;

// The group holds every bound object; the long date heads it. The table
// view below is a heading row of 391 twips over rows of 210.
const std::vector<ObjectSpec>& design() {
  // Built on the first call and kept. A child's place counts from its parent's corner: the Date
  // field at x 105, in a group at x 72, runs from 177 to 2367 and so ends just left of Date_Button
  // at 2415. A parent is named by its full path, and its row comes before those of its children.
  // Date, Rank, Name, Created and TaskNo each occur twice, in the group and in DiaryRecord, and
  // only the path tells the two apart.
  static const std::vector<ObjectSpec> rows = {
      {.kind = ObjectKind::Group,
       .name = "FieldGroup",
       .rect = {72, 120, 9375, 5778},
       .table = kTable},
      {.kind = ObjectKind::Field,
       .name = "Date1",
       .parent = "FieldGroup",
       .rect = {183, 15, 4080, 240},
       .field = "Date",
       .format = DisplayFormat::DateWeekdayLong,
       .flags = form::ReadOnly},
      {.kind = ObjectKind::Field,
       .name = "TaskNo",
       .parent = "FieldGroup",
       .rect = {4788, 0, 2562, 300},
       .field = "TaskNo",
       .format = DisplayFormat::Integer,
       .flags = form::ReadOnly,
       .hint = "Key field",
       .label = {.text = "TaskNo : ", .width = 900}},
      {.kind = ObjectKind::Field,
       .name = "Date",
       .parent = "FieldGroup",
       .rect = {105, 455, 2190, 315},
       .field = "Date",
       .format = DisplayFormat::DateShort,
       .label = {.text = "Date : ", .width = 660, .entryName = "Date_Entry"}},
      {.kind = ObjectKind::Field,
       .name = "Rank",
       .parent = "FieldGroup",
       .rect = {2925, 455, 1710, 315},
       .field = "Rank",
       .label = {.text = "Rank : ", .width = 690, .entryName = "rank_entry"}},
      {.kind = ObjectKind::Field,
       .name = "Created",
       .parent = "FieldGroup",
       .rect = {4785, 470, 2565, 300},
       .field = "Created",
       .format = DisplayFormat::DateShort,
       .label = {.text = "Created : ", .width = 930, .entryName = "Created_Entry"}},
      {.kind = ObjectKind::Field,
       .name = "Name",
       .parent = "FieldGroup",
       .rect = {105, 980, 7260, 315},
       .field = "Name",
       .label = {.text = "Task : ", .width = 660}},

      {.kind = ObjectKind::Button,
       .name = "Date_Button",
       .rect = {2415, 525, 405, 360},
       .icon = "calendar",
       .hint = kDateHint,
       .roles = kDateButton,
       .target = "FieldGroup.Date"},
      {.kind = ObjectKind::Button,
       .name = "Created_Button",
       .rect = {7440, 525, 405, 360},
       .icon = "calendar",
       .hint = kDateHint,
       .roles = kDateButton,
       .target = "FieldGroup.Created"},
      {.kind = ObjectKind::Button,
       .name = "Reports_Button",
       .rect = {8400, 150, 945, 705},
       .icon = "reports",
       .hint = "Reports form",
       .roles = kit::Shielded},
      {.kind = ObjectKind::Text,
       .parent = "Reports_Button",
       .rect = {135, 427, 675, 195},
       .text = "Reports"},
      {.kind = ObjectKind::Button,
       .name = "Close_Button",
       .rect = {8400, 1020, 945, 705},
       .icon = "close",
       .hint = "Close this form",
       .roles = kit::Shielded},
      {.kind = ObjectKind::Text,
       .name = "Label_Text",
       .parent = "Close_Button",
       .rect = {232, 420, 480, 195},
       .text = "Close"},
      {.kind = ObjectKind::Button,
       .name = "ShowTableButton",
       .rect = {7440, 1005, 405, 420},
       .icon = "showtable",
       .hint = "Show table",
       .roles = kit::Shielded},
      {.kind = ObjectKind::Button,
       .name = "ShowFormButton",
       .rect = {7440, 1005, 405, 420},
       .flags = form::Hidden,
       .icon = "showform",
       .hint = "Show form",
       .roles = kit::Shielded},
      {.kind = ObjectKind::Text,
       .name = "DescriptionText",
       .rect = {252, 1641, 2010, 255},
       .text = "Description:"},
      {.kind = ObjectKind::Field,
       .name = "Desc",
       .parent = "FieldGroup",
       .rect = {165, 1815, 9075, 1110},
       .field = "Desc",
       .flags = form::Memo,
       .hint = kMemoHint},
      {.kind = ObjectKind::Text,
       .name = "NotesText",
       .rect = {252, 3069, 1290, 285},
       .text = "Notes:"},
      {.kind = ObjectKind::Field,
       .name = "Notes",
       .parent = "FieldGroup",
       .rect = {180, 3243, 9045, 2445},
       .field = "Notes",
       .flags = form::Memo,
       .hint = kMemoHint},

      {.kind = ObjectKind::TableFrame,
       .name = "DIARY",
       .parent = "FieldGroup",
       .rect = {123, 1725, 9107, 3975},
       .table = kTable,
       .flags = form::Hidden},
      {.kind = ObjectKind::Text,
       .parent = "FieldGroup.DIARY",
       .rect = {105, 75, 765, 240},
       .text = "Date"},
      {.kind = ObjectKind::Text,
       .parent = "FieldGroup.DIARY",
       .rect = {975, 75, 735, 240},
       .text = "Rank"},
      {.kind = ObjectKind::Text,
       .parent = "FieldGroup.DIARY",
       .rect = {1815, 75, 5280, 240},
       .text = "Task"},
      {.kind = ObjectKind::Text,
       .parent = "FieldGroup.DIARY",
       .rect = {7200, 75, 781, 240},
       .text = "Created"},
      {.kind = ObjectKind::Text,
       .parent = "FieldGroup.DIARY",
       .rect = {8086, 75, 736, 240},
       .text = "TaskNo"},
      {.kind = ObjectKind::Record,
       .name = "DiaryRecord",
       .parent = "FieldGroup.DIARY",
       .rect = {0, 391, 9107, 210}},
      {.kind = ObjectKind::Field,
       .name = "Date",
       .parent = "FieldGroup.DIARY.DiaryRecord",
       .rect = {105, 0, 765, 210},
       .field = "Date",
       .format = DisplayFormat::DateShort},
      {.kind = ObjectKind::Field,
       .name = "Rank",
       .parent = "FieldGroup.DIARY.DiaryRecord",
       .rect = {975, 0, 735, 210},
       .field = "Rank"},
      {.kind = ObjectKind::Field,
       .name = "Name",
       .parent = "FieldGroup.DIARY.DiaryRecord",
       .rect = {1815, 0, 5280, 210},
       .field = "Name"},
      {.kind = ObjectKind::Field,
       .name = "Created",
       .parent = "FieldGroup.DIARY.DiaryRecord",
       .rect = {7200, 0, 781, 210},
       .field = "Created",
       .format = DisplayFormat::DateShort},
      {.kind = ObjectKind::Field,
       .name = "TaskNo",
       .parent = "FieldGroup.DIARY.DiaryRecord",
       .rect = {8086, 0, 736, 210},
       .field = "TaskNo",
       .format = DisplayFormat::Integer,
       .flags = form::ReadOnly},
  };
  // The rows leave the form in its record view. ShowFormButton has the same place as
  // ShowTableButton, and the DIARY frame lies over the two memos, so ShowFormButton and the frame
  // start hidden.
  return rows;
}

// The objects that give up their space to the table frame. The two headings stand on the form
// itself and the two memos in FieldGroup, hence the different paths; a name changed in design()
// has to change here too.
constexpr std::array<std::string_view, 4> kDetailView = {"DescriptionText", "FieldGroup.Desc",
                                                         "NotesText", "FieldGroup.Notes"};

// What the shared TaskForm code is told about this design. The paths repeat names from design():
// DIARY in FieldGroup, DiaryRecord in DIARY, and the Name column in that record.
const kit::TaskForm::Layout kLayout = {
    .frame = "FieldGroup.DIARY",
    .frameName = "FieldGroup.DIARY.DiaryRecord.Name",
    .detail = kDetailView,
    .pickerPlace = std::nullopt,  // the picker's own stored place and size
    .reportKind = "Calendar",
};

}  // namespace

// The beforePost hook is empty, fillIn dates a new record today if its Date is blank, and
// afterDelete has a linked main window refresh its day lists. The hooks capture this while the
// base part is still being constructed, before notedDate_ exists, so the base constructor may keep
// them but must not call them.
DiaryForm::DiaryForm(form::Engine& engine)
    : kit::TaskForm(engine, "DIARY_Form", "Calendar", form::Size{9750, 6465}, kLayout,
                    {.beforePost = {},
                     .fillIn = [this] { fillDate(); },
                     .afterDelete = [this] { tellMainDeletedHere(); }}) {
  // The objects come first, so that they exist by the time handlers are registered.
  buildDesign();
  registerHandlers();
}

void DiaryForm::buildDesign() {
  // The master table is set before the objects bound to it are built.
  setMaster(std::string(kTable));
  build(design());
}

void DiaryForm::registerHandlers() {
  // What the task forms have in common is registered by the base class; AddRecord is added here
  // because its date parameter is this form's own.
  registerShared();
  // One date is declared as the parameter, and the handler reads a[0] on the strength of that. The
  // nullopt stands where a method with a result names its type.
  method({"AddRecord",
          {{"theDate", FieldType::Date}},
          std::nullopt,
          [this](const std::vector<Value>& a) {
            // A blank argument arrives as an empty optional, and AddRecord then writes a blank to
            // the Date field; today is not put in its place here.
            AddRecord(a[0].asDate());
            return Value();
          }});
}

}  // namespace almanor::diary

// This line stands outside the namespace, so the class is named in full.
ALMANOR_FORM_ENTRY(almanor::diary::DiaryForm)
