// The window as designed: every object with its place in twips, its text,
// binding, hint and roles; then its handlers and custom methods.

#include <vector>

#include "forms/card/card_form.h"
#include "planner/kit/button_shield.h"
#include "planner/kit/hints.h"
#include "planner/kit/roles.h"

namespace almanor::card {
namespace {

using form::EventType;
using form::ObjectKind;
using form::ObjectSpec;

// The card group, the list frame and the form's master all take this one name, so the detail
// fields and the list stay on the same table when it changes.
constexpr std::string_view kTable = "CARD.DB";
// Parent path of the detail fields, and the path under which registerHandlers finds them again.
// The behaviour source keeps a constant of its own with the same text, and the CanDepart
// registration spells it out, so a new name has to go into all three places.
constexpr std::string_view kGroup = "FieldGroup";
// Path of the list's record object, frame first and record second. The full path is what tells the
// two sets of fields apart: CARD.CardRecord.Alias is a list column, FieldGroup.Alias the field of
// the card itself.
constexpr std::string_view kColumns = "CARD.CardRecord";

// Shared by the Alias, Last and First columns; the Firm column carries a text of its own about the
// letter search.
constexpr std::string_view kSelectHint = "Use this table to select another record.";

// On the left the card: labelled fields, each holding its label text and,
// right of it, its edit region, both placed in the field; a field without
// a label shows its value itself. On the right the card list: a heading
// row of 391 twips over rows of 210, one card a row; the list as a whole
// clears the hints its columns show.
const std::vector<ObjectSpec>& design() {
  // Built on the first call and kept for the life of the program. A parent stands before its
  // children, and a child's place counts from its parent's corner. Fields without a label are set
  // by hand to line up with the edit regions of the others: Address2 starts at 975, where the
  // entry of Address1 starts (0 + 975), and First sits at 328, level with the entry of Last (313 +
  // 15). In the list a heading and its column share left edge and width, such as 945 and 840 for
  // Last, so the two must be moved together.
  static const std::vector<ObjectSpec> rows = {
      {.kind = ObjectKind::Group, .name = kGroup, .rect = {90, 140, 5179, 5668}, .table = kTable},
      {.kind = ObjectKind::Field,
       .name = "Alias",
       .parent = kGroup,
       .rect = {0, 0, 3564, 300},
       .field = "Alias",
       .hint = "Key field",
       .label = {.text = "Alias: ", .place = {330, 15, 600, 240}, .entry = {975, 15, 2445, 270}}},
      {.kind = ObjectKind::Field,
       .name = "Last",
       .parent = kGroup,
       .rect = {0, 313, 2910, 300},
       .field = "Last",
       .label = {.text = "Name: ", .place = {240, 15, 690, 240}, .entry = {975, 15, 1920, 270}}},
      {.kind = ObjectKind::Field,
       .name = "First",
       .parent = kGroup,
       .rect = {3075, 328, 1920, 270},
       .field = "First"},
      {.kind = ObjectKind::Field,
       .name = "Firm",
       .parent = kGroup,
       .rect = {0, 624, 4614, 300},
       .field = "Firm",
       .label = {.text = "Firm: ", .place = {375, 15, 555, 240}, .entry = {975, 15, 3495, 270}}},
      {.kind = ObjectKind::Field,
       .name = "Phone",
       .parent = kGroup,
       .rect = {0, 937, 2700, 300},
       .field = "Phone",
       .hint = "Formatted field: (nnn) nnn-nnnn",
       .label = {.text = "Phone: ", .place = {195, 15, 735, 240}, .entry = {975, 15, 1710, 270}}},
      {.kind = ObjectKind::Field,
       .name = "Ext",
       .parent = kGroup,
       .rect = {2805, 937, 1425, 300},
       .field = "Ext",
       .label = {.text = "Ext: ", .place = {90, 15, 435, 240}, .entry = {570, 15, 765, 270}}},
      {.kind = ObjectKind::Field,
       .name = "Address1",
       .parent = kGroup,
       .rect = {0, 1248, 4695, 300},
       .field = "Address1",
       .label = {.text = "Address: ", .place = {15, 15, 915, 240}, .entry = {975, 15, 3705, 270}}},
      {.kind = ObjectKind::Field,
       .name = "Address2",
       .parent = kGroup,
       .rect = {975, 1591, 3705, 270},
       .field = "Address2"},
      {.kind = ObjectKind::Field,
       .name = "City",
       .parent = kGroup,
       .rect = {0, 1889, 3039, 300},
       .field = "City",
       .label = {.text = "City: ", .place = {435, 15, 495, 240}, .entry = {975, 15, 1920, 270}}},
      {.kind = ObjectKind::Field,
       .name = "State",
       .parent = kGroup,
       .rect = {0, 2202, 2514, 300},
       .field = "State",
       .label = {.text = "State: ", .place = {315, 15, 615, 240}, .entry = {975, 15, 1500, 270}}},
      {.kind = ObjectKind::Field,
       .name = "Zip",
       .parent = kGroup,
       .rect = {2645, 2205, 2025, 300},
       .field = "Zip",
       .hint = "Formatted field: nnnnn-nnnn",
       .label = {.text = "Zip: ", .place = {90, 15, 435, 240}, .entry = {540, 15, 1395, 270}}},
      {.kind = ObjectKind::Field,
       .name = "Notes",
       .parent = kGroup,
       .rect = {5, 2518, 5159, 3150},
       .field = "Notes",
       .flags = form::Memo,
       .hint = "Formatted memo field",
       .label = {.text = "Notes: ", .place = {235, 15, 690, 240}, .entry = {975, 30, 4040, 3105}}},

      {.kind = ObjectKind::TableFrame,
       .name = "CARD",
       .rect = {5205, 990, 4275, 4830},
       .table = kTable},
      {.kind = ObjectKind::Text, .parent = "CARD", .rect = {105, 98, 735, 195}, .text = "Alias"},
      {.kind = ObjectKind::Text, .parent = "CARD", .rect = {945, 98, 840, 195}, .text = "Last"},
      {.kind = ObjectKind::Text, .parent = "CARD", .rect = {1890, 98, 540, 195}, .text = "First"},
      {.kind = ObjectKind::Text, .parent = "CARD", .rect = {2535, 98, 1455, 195}, .text = "Firm"},
      {.kind = ObjectKind::Record,
       .name = "CardRecord",
       .parent = "CARD",
       .rect = {0, 391, 4094, 210}},
      {.kind = ObjectKind::Field,
       .name = "Alias",
       .parent = kColumns,
       .rect = {105, 0, 735, 195},
       .field = "Alias",
       .hint = kSelectHint,
       .roles = kit::HintKept},
      {.kind = ObjectKind::Field,
       .name = "Last",
       .parent = kColumns,
       .rect = {945, 0, 840, 195},
       .field = "Last",
       .hint = kSelectHint,
       .roles = kit::HintKept},
      {.kind = ObjectKind::Field,
       .name = "First",
       .parent = kColumns,
       .rect = {1890, 0, 540, 195},
       .field = "First",
       .hint = kSelectHint,
       .roles = kit::HintKept},
      {.kind = ObjectKind::Field,
       .name = "Firm",
       .parent = kColumns,
       .rect = {2535, 0, 1455, 195},
       .field = "Firm",
       .hint = "Type first letter to locate next match on the current field in this table.",
       .roles = kit::HintKept},

      {.kind = ObjectKind::Button,
       .name = "Reports_Button",
       .rect = {7305, 150, 945, 705},
       .icon = "reports",
       .hint = "Reports form",
       .roles = kit::Shielded},
      {.kind = ObjectKind::Text,
       .parent = "Reports_Button",
       .rect = {135, 427, 675, 195},
       .text = "Reports"},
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
  };
  return rows;
}

}  // namespace

// The members are initialised in the order the header declares them. The guard's callback leads to
// LeaveForm, which uses both links_ and editing_, and editing_ is built after the guard; the
// callback must therefore not run before construction is over. The typed key names the Alias field
// as the place where typing into a blank card begins.
CardForm::CardForm(form::Engine& engine)
    : form::Form(engine, "Card_Form", "Card File", form::Size{10815, 7050}),
      links_(*this),
      guard_(*this, [this] { LeaveForm(); }),
      editing_(*this, {.typedKey = "Alias"}) {
  // The objects must exist before registerHandlers runs, because it walks the children of the
  // field group and of the list record to attach their handlers. Handlers registered first would
  // find no fields to attach to.
  buildDesign();
  registerMethods();
  registerHandlers();
}

// Names the master table, then hands the whole design to the engine in one call; a new object
// needs a row in design() and no code here.
void CardForm::buildDesign() {
  setMaster(std::string(kTable));
  build(design());
}

// Makes methods callable by name from other forms. SetOtherForm is registered by the companion
// links, which also hold the title it is given.
void CardForm::registerMethods() {
  links_.registerSetOtherForm();
  // Takes no parameters, so the argument list is ignored; the plain bool is wrapped because a call
  // by name returns a Value.
  method({"IsAlreadyOpen", {}, FieldType::Logical, [this](const std::vector<Value>&) {
            return Value::logical(IsAlreadyOpen());
          }});
}

void CardForm::registerHandlers() {
  using form::Event;
  // These form-level handlers can also be called for events that are not the form's own. The tests
  // for that stand at the top of open, close, setFocus and action, not here, and a new handler
  // needs its own.
  onForm(EventType::Open, [this](Event& e) { open(e); });
  onForm(EventType::Close, [this](Event& e) { close(e); });
  onForm(EventType::SetFocus, [this](Event& e) { setFocus(e); });
  // With an Event this call picks the form's private handler. The call with a form::Action further
  // down picks the inherited method that raises a request, which the using declaration in the
  // class keeps visible.
  onForm(EventType::Action, [this](Event& e) { action(e); });
  // Goes straight to the guard, which was given LeaveForm as the way out of the window.
  onForm(EventType::MenuAction, [this](Event& e) { guard_.menuAction(e); });

  // Set on the group and not on its fields, so that going from Alias to Last asks nothing; a
  // locked card is dealt with when the focus leaves the group as a whole.
  on("FieldGroup", EventType::CanDepart, [this](Event& e) { FieldGroup_canDepart(e); });
  // Every detail field is typed into at once; the notes open for their
  // formatted text.
  for (const auto& field : obj(kGroup).children()) {
    // Decided once, at registration, from the Memo flag in the design. Notes is the one field that
    // has it, so it gets the memo view and the other fields the plain field view.
    const auto view =
        field->isMemo() ? form::Action::EditEnterMemoView : form::Action::EditEnterFieldView;
    // The chosen view is captured by value because the local variable ends with this turn of the
    // loop, long before the field gets the focus.
    on(field->path(), EventType::SetFocus, [this, view](Event&) { action(view); });
  }
  for (const auto& column : obj(kColumns).children()) {
    // The capture binds to the column object itself, not to the loop variable, which is gone when
    // a key is typed. The handler needs the column to know which field to search: an "s" typed in
    // Last becomes the pattern "S.." and is looked for in Last.
    on(column->path(), EventType::KeyChar,
       [this, &column = *column](Event& e) { column_keyChar(column, e); });
    // The handler looks at the key's name alone, so the column is not passed on.
    on(column->path(), EventType::KeyPhysical, [this](Event& e) { column_keyPhysical(e); });
  }

  // The shield is given the form, not a list of buttons; the design marks the buttons meant for it
  // with the Shielded role, as it does for both buttons here.
  kit::ButtonShield::protect(*this);
  // The button does not close the window itself but raises the menu's close request.
  on("Close_Button", EventType::PushButton, [this](Event& e) { Close_Button_pushButton(e); });
  // Settles a changed card first, then brings up the reports form whatever the answer was.
  on("Reports_Button", EventType::PushButton, [this](Event& e) { Reports_Button_pushButton(e); });

  kit::registerHints(*this);
  // The columns carry the HintKept role, so their hint is cleared here, when the mouse leaves the
  // whole frame, by an empty message.
  on("CARD", EventType::MouseExit, [this](Event&) { message(""); });
}

}  // namespace almanor::card

// Stands outside the namespace, hence the full name of the class.
ALMANOR_FORM_ENTRY(almanor::card::CardForm)
