// The window as designed: every object with its place in twips, its text,
// binding, display format, hint and roles; then its handlers and custom
// methods.

#include <array>
#include <vector>

#include "forms/chore/chore_form.h"
#include "planner/kit/roles.h"

namespace almanor::chore {
namespace {

using form::ObjectKind;
using form::ObjectSpec;

// Used for the form's master, for FieldGroup and for the CHORE frame inside it, so the detail view
// and the table view are bound to the same table.
constexpr std::string_view kTable = "CHORE.DB";

// Shared by the three calendar buttons.
constexpr std::string_view kDateHint = "Select date from calendar";
// Shared by the two memo fields, Desc and Notes.
constexpr std::string_view kMemoHint = "Formatted memo field";
// Both role bits together, for the three calendar buttons. Each of them also names a target, the
// field its date belongs to: Created_Button points to FieldGroup.Created. A button with this role
// therefore needs a target whose path matches a field of the design.
constexpr unsigned kDateButton = kit::Shielded | kit::DateButton;

// The table view below is a heading row of 391 twips over rows of 210.
const std::vector<ObjectSpec>& design() {
  // Two views share one area. The CHORE frame starts hidden over the place of Desc and Notes, and
  // ShowFormButton starts hidden at the very place of ShowTableButton, so the window comes up in
  // the detail view. Places count from the parent: Desc at 1724 in the group, which starts at 151,
  // lies at 1875 in the window, just below DescriptionText, a child of the form that ends at 1611
  // + 255 = 1866. Moving the group therefore means moving both caption texts and the calendar
  // buttons too. TaskNo is read-only in both views.
  static const std::vector<ObjectSpec> rows = {
      {.kind = ObjectKind::Group,
       .name = "FieldGroup",
       .rect = {102, 151, 9285, 5882},
       .table = kTable},
      {.kind = ObjectKind::Field,
       .name = "Rank",
       .parent = "FieldGroup",
       .rect = {45, 0, 1680, 315},
       .field = "Rank",
       .label = {.text = "Rank : ", .width = 690}},
      {.kind = ObjectKind::Field,
       .name = "Created",
       .parent = "FieldGroup",
       .rect = {1815, 15, 2505, 300},
       .field = "Created",
       .format = DisplayFormat::DateShort,
       .label = {.text = "Created : ", .width = 930, .entryName = "Created_Entry"}},
      {.kind = ObjectKind::Field,
       .name = "TaskNo",
       .parent = "FieldGroup",
       .rect = {5013, 15, 2457, 300},
       .field = "TaskNo",
       .format = DisplayFormat::Integer,
       .flags = form::ReadOnly,
       .hint = "Key field",
       .label = {.text = "Task No : ", .width = 960}},
      {.kind = ObjectKind::Field,
       .name = "Name",
       .parent = "FieldGroup",
       .rect = {60, 514, 7508, 315},
       .field = "Name",
       .label = {.text = "Task : ", .width = 660}},
      {.kind = ObjectKind::Field,
       .name = "Started",
       .parent = "FieldGroup",
       .rect = {1815, 1035, 2520, 300},
       .field = "Started",
       .format = DisplayFormat::DateShort,
       .label = {.text = "Started : ", .width = 930, .entryName = "Started_Entry"}},
      {.kind = ObjectKind::Field,
       .name = "Finished",
       .parent = "FieldGroup",
       .rect = {4995, 1035, 2505, 300},
       .field = "Finished",
       .format = DisplayFormat::DateShort,
       .label = {.text = "Finished : ", .width = 960, .entryName = "Finished_Entry"}},

      {.kind = ObjectKind::Button,
       .name = "Created_Button",
       .rect = {4485, 135, 405, 360},
       .icon = "calendar",
       .hint = kDateHint,
       .roles = kDateButton,
       .target = "FieldGroup.Created"},
      {.kind = ObjectKind::Button,
       .name = "Started_Button",
       .rect = {4485, 1155, 405, 360},
       .icon = "calendar",
       .hint = kDateHint,
       .roles = kDateButton,
       .target = "FieldGroup.Started"},
      {.kind = ObjectKind::Button,
       .name = "Finished_Button",
       .rect = {7665, 1155, 405, 360},
       .icon = "calendar",
       .hint = kDateHint,
       .roles = kDateButton,
       .target = "FieldGroup.Finished"},
      {.kind = ObjectKind::Button,
       .name = "ShowFormButton",
       .rect = {7665, 615, 405, 420},
       .flags = form::Hidden,
       .icon = "showform",
       .hint = "Show form",
       .roles = kit::Shielded},
      {.kind = ObjectKind::Button,
       .name = "ShowTableButton",
       .rect = {7665, 615, 405, 420},
       .icon = "showtable",
       .hint = "Show table",
       .roles = kit::Shielded},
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
       .rect = {8415, 1020, 945, 705},
       .icon = "close",
       .hint = "Close this form",
       .roles = kit::Shielded},
      {.kind = ObjectKind::Text,
       .name = "Label_Text",
       .parent = "Close_Button",
       .rect = {232, 420, 480, 195},
       .text = "Close"},
      {.kind = ObjectKind::Text,
       .name = "DescriptionText",
       .rect = {237, 1611, 1380, 255},
       .text = "Description:"},
      {.kind = ObjectKind::Field,
       .name = "Desc",
       .parent = "FieldGroup",
       .rect = {135, 1724, 9135, 1095},
       .field = "Desc",
       .flags = form::Memo,
       .hint = kMemoHint},
      {.kind = ObjectKind::Text,
       .name = "NotesText",
       .rect = {237, 3024, 1290, 255},
       .text = "Notes:"},
      {.kind = ObjectKind::Field,
       .name = "Notes",
       .parent = "FieldGroup",
       .rect = {135, 3137, 9135, 2490},
       .field = "Notes",
       .flags = form::Memo,
       .hint = kMemoHint},

      {.kind = ObjectKind::TableFrame,
       .name = "CHORE",
       .parent = "FieldGroup",
       .rect = {93, 1724, 9166, 3855},
       .table = kTable,
       .flags = form::Hidden},
      {.kind = ObjectKind::Text,
       .parent = "FieldGroup.CHORE",
       .rect = {105, 75, 675, 240},
       .text = "Rank"},
      {.kind = ObjectKind::Text,
       .parent = "FieldGroup.CHORE",
       .rect = {885, 75, 4260, 240},
       .text = "Task"},
      {.kind = ObjectKind::Text,
       .parent = "FieldGroup.CHORE",
       .rect = {5250, 75, 855, 240},
       .text = "Created"},
      {.kind = ObjectKind::Text,
       .parent = "FieldGroup.CHORE",
       .rect = {6210, 75, 825, 240},
       .text = "Started"},
      {.kind = ObjectKind::Text,
       .parent = "FieldGroup.CHORE",
       .rect = {7140, 75, 841, 240},
       .text = "Finished"},
      {.kind = ObjectKind::Text,
       .parent = "FieldGroup.CHORE",
       .rect = {8086, 75, 795, 240},
       .text = "TaskNo"},
      {.kind = ObjectKind::Record,
       .name = "ChoreRecord",
       .parent = "FieldGroup.CHORE",
       .rect = {0, 391, 9166, 210}},
      {.kind = ObjectKind::Field,
       .name = "Rank",
       .parent = "FieldGroup.CHORE.ChoreRecord",
       .rect = {105, 0, 675, 210},
       .field = "Rank"},
      {.kind = ObjectKind::Field,
       .name = "Name",
       .parent = "FieldGroup.CHORE.ChoreRecord",
       .rect = {885, 0, 4260, 210},
       .field = "Name"},
      {.kind = ObjectKind::Field,
       .name = "Created",
       .parent = "FieldGroup.CHORE.ChoreRecord",
       .rect = {5250, 0, 855, 210},
       .field = "Created",
       .format = DisplayFormat::DateShort},
      {.kind = ObjectKind::Field,
       .name = "Started",
       .parent = "FieldGroup.CHORE.ChoreRecord",
       .rect = {6210, 0, 825, 210},
       .field = "Started",
       .format = DisplayFormat::DateShort},
      {.kind = ObjectKind::Field,
       .name = "Finished",
       .parent = "FieldGroup.CHORE.ChoreRecord",
       .rect = {7140, 0, 841, 210},
       .field = "Finished",
       .format = DisplayFormat::DateShort},
      {.kind = ObjectKind::Field,
       .name = "TaskNo",
       .parent = "FieldGroup.CHORE.ChoreRecord",
       .rect = {8086, 0, 795, 210},
       .field = "TaskNo",
       .format = DisplayFormat::Integer,
       .flags = form::ReadOnly},
  };
  // The same list is returned by reference on each call; nothing is copied, and the rows stay
  // valid after the return.
  return rows;
}

// The objects that belong to the detail view and not to the table view; these start visible while
// the CHORE frame starts hidden. The captions are children of the form and have bare names, the
// memos sit in the group and need its path, and each entry must match the design exactly. The
// array size is written out: a fifth entry without a new size does not compile, but removing one
// and leaving the 4 compiles and leaves an empty name at the end.
constexpr std::array<std::string_view, 4> kDetailView = {"DescriptionText", "FieldGroup.Desc",
                                                         "NotesText", "FieldGroup.Notes"};

// The picker comes up over the lower half of the window.
const kit::TaskForm::Layout kLayout = {
    .frame = "FieldGroup.CHORE",
    .frameName = "FieldGroup.CHORE.ChoreRecord.Name",
    .detail = kDetailView,
    .pickerPlace = form::Rect{1200, 2500, 7000, 3550},
    .reportKind = "To Do",
};

}  // namespace

// The shared task form gets everything particular to this window as arguments: the layout, which
// tells it the paths of the two views, the picker's place and the kind of report, and the hooks.
// The beforePost hook runs markFinished before a record is posted; fillIn is left empty, so this
// form adds nothing at that point. The hook captures this while the base is still being
// constructed, so it may be stored there but not called until the constructor is done.
ChoreForm::ChoreForm(form::Engine& engine)
    : kit::TaskForm(engine, "CHORE_Form", "To Do", form::Size{10245, 6600}, kLayout,
                    {.beforePost = [this] { markFinished(); }, .fillIn = {}}) {
  // The objects come first, so that the handlers registered next have something to be attached to;
  // the paths in kLayout also name objects that exist only after this call.
  buildDesign();
  registerHandlers();
}

// Sets the master table and builds all rows in one call. An object added to design() that should
// give way to the table view also needs an entry in kDetailView.
void ChoreForm::buildDesign() {
  setMaster(std::string(kTable));
  build(design());
}

// Custom methods are registered here too, as this form has no separate step for them.
void ChoreForm::registerHandlers() {
  // The wiring common to task forms comes from the base class, which works from the layout passed
  // to its constructor. That is why no button of this window is wired here by name: a button
  // renamed in the design has to keep the name the base expects.
  registerShared();
  // Lets other forms call AddRecord by name. It takes no parameters, and the nullopt in the place
  // of the result type says that it returns nothing; the lambda still hands back an empty Value,
  // since methods with and without a result are registered in the same shape.
  method({"AddRecord", {}, std::nullopt, [this](const std::vector<Value>&) {
            AddRecord();
            return Value();
          }});
}

}  // namespace almanor::chore

// Names the class in full because it stands outside the namespace; the form is constructed from an
// engine alone, like the card form.
ALMANOR_FORM_ENTRY(almanor::chore::ChoreForm)
