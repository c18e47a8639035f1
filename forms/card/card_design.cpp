// The window as designed: every object with its place in twips, its text and
// binding; then its handlers and custom methods.

#include <array>
#include <vector>

#include "forms/card/card_form.h"
#include "planner/kit/button_shield.h"
#include "planner/kit/hints.h"

namespace almanor::card {
namespace {

using form::EventType;
using form::ObjectKind;
using form::ObjectSpec;
using form::Rect;

constexpr std::string_view kTable = "CARD.DB";

// A field of the card. A labelled one holds its label text and, right of it,
// its edit region, both placed in the field; a field without a label shows
// its value itself.
struct CardField {
  std::string_view name;
  std::string_view path;  // in the field group: "FieldGroup.Alias"
  Rect rect;              // in the field group
  std::string_view label = {};
  Rect labelRect = {};
  Rect entryRect = {};
  unsigned flags = 0;
};

const std::array<CardField, 12> kCardFields = {{
    {"Alias", "FieldGroup.Alias", {0, 0, 3564, 300}, "Alias: ", {330, 15, 600, 240},
     {975, 15, 2445, 270}},
    {"Last", "FieldGroup.Last", {0, 313, 2910, 300}, "Name: ", {240, 15, 690, 240},
     {975, 15, 1920, 270}},
    {"First", "FieldGroup.First", {3075, 328, 1920, 270}},
    {"Firm", "FieldGroup.Firm", {0, 624, 4614, 300}, "Firm: ", {375, 15, 555, 240},
     {975, 15, 3495, 270}},
    {"Phone", "FieldGroup.Phone", {0, 937, 2700, 300}, "Phone: ", {195, 15, 735, 240},
     {975, 15, 1710, 270}},
    {"Ext", "FieldGroup.Ext", {2805, 937, 1425, 300}, "Ext: ", {90, 15, 435, 240},
     {570, 15, 765, 270}},
    {"Address1", "FieldGroup.Address1", {0, 1248, 4695, 300}, "Address: ", {15, 15, 915, 240},
     {975, 15, 3705, 270}},
    {"Address2", "FieldGroup.Address2", {975, 1591, 3705, 270}},
    {"City", "FieldGroup.City", {0, 1889, 3039, 300}, "City: ", {435, 15, 495, 240},
     {975, 15, 1920, 270}},
    {"State", "FieldGroup.State", {0, 2202, 2514, 300}, "State: ", {315, 15, 615, 240},
     {975, 15, 1500, 270}},
    {"Zip", "FieldGroup.Zip", {2645, 2205, 2025, 300}, "Zip: ", {90, 15, 435, 240},
     {540, 15, 1395, 270}},
    {"Notes", "FieldGroup.Notes", {5, 2518, 5159, 3150}, "Notes: ", {235, 15, 690, 240},
     {975, 30, 4040, 3105}, form::Memo},
}};

std::vector<ObjectSpec> groupObjects() {
  std::vector<ObjectSpec> rows = {
      {.kind = ObjectKind::Group, .name = "FieldGroup", .rect = {90, 140, 5179, 5668},
       .table = kTable},
  };
  for (const CardField& f : kCardFields) {
    rows.push_back({.kind = ObjectKind::Field, .name = f.name, .parent = "FieldGroup",
                    .rect = f.rect, .field = f.name, .flags = f.flags});
    if (f.label.empty()) continue;
    rows.push_back({.kind = ObjectKind::Label, .parent = f.path, .rect = f.labelRect,
                    .text = f.label});
    rows.push_back({.kind = ObjectKind::EditRegion, .parent = f.path, .rect = f.entryRect});
  }
  return rows;
}

// The card list: a heading row of 391 twips over rows of 210, one card a row.
struct Column {
  std::string_view name;  // the field object and the bound field
  std::string_view path;  // "CARD.Alias"
  int x, width;
};
constexpr std::array<Column, 4> kColumns = {{
    {"Alias", "CARD.Alias", 105, 735},
    {"Last", "CARD.Last", 945, 840},
    {"First", "CARD.First", 1890, 540},
    {"Firm", "CARD.Firm", 2535, 1455},
}};

std::vector<ObjectSpec> listObjects() {
  std::vector<ObjectSpec> rows = {
      {.kind = ObjectKind::TableFrame, .name = "CARD", .rect = {5205, 990, 4275, 4830},
       .table = kTable},
  };
  for (const Column& c : kColumns) {
    rows.push_back({.kind = ObjectKind::Text, .parent = "CARD", .rect = {c.x, 98, c.width, 195},
                    .text = c.name});
  }
  rows.push_back({.kind = ObjectKind::Record, .name = "CardRecord", .parent = "CARD",
                  .rect = {0, 391, 4094, 210}});
  for (const Column& c : kColumns) {
    rows.push_back({.kind = ObjectKind::Field, .name = c.name, .parent = "CARD.CardRecord",
                    .rect = {c.x, 0, c.width, 195}, .field = c.name});
  }
  return rows;
}

const std::vector<ObjectSpec>& buttonObjects() {
  static const std::vector<ObjectSpec> rows = {
      {.kind = ObjectKind::Button, .name = "Reports_Button", .rect = {7305, 150, 945, 705},
       .icon = "reports"},
      {.kind = ObjectKind::Text, .parent = "Reports_Button", .rect = {135, 427, 675, 195},
       .text = "Reports"},
      {.kind = ObjectKind::Button, .name = "Close_Button", .rect = {8400, 150, 945, 705},
       .icon = "close"},
      {.kind = ObjectKind::Text, .name = "Label_Text", .parent = "Close_Button",
       .rect = {187, 427, 480, 195}, .text = "Close"},
  };
  return rows;
}

constexpr std::array<std::string_view, 2> kButtons = {"Close_Button", "Reports_Button"};

// Hints cleared again when the mouse leaves the object.
constexpr std::array<kit::Hint, 6> kHints = {{
    {"FieldGroup.Alias", "Key field"},
    {"FieldGroup.Phone", "Formatted field: (nnn) nnn-nnnn"},
    {"FieldGroup.Zip", "Formatted field: nnnnn-nnnn"},
    {"FieldGroup.Notes", "Formatted memo field"},
    {"Reports_Button", "Reports form"},
    {"Close_Button", "Close this form"},
}};
// The list's columns show theirs on entering; the list as a whole clears it.
constexpr std::string_view kSelectHint = "Use this table to select another record.";
constexpr std::array<kit::Hint, 4> kColumnHints = {{
    {"CARD.Alias", kSelectHint},
    {"CARD.Last", kSelectHint},
    {"CARD.First", kSelectHint},
    {"CARD.Firm", "Type first letter to locate next match on the current field in this table."},
}};

}  // namespace

CardForm::CardForm(form::Engine& engine)
    : form::Form(engine, "Card_Form", "Card File", form::Size{10815, 7050}),
      links_(*this),
      guard_(*this, [this] { LeaveForm(); }),
      editing_(*this, {.typedKey = "Alias"}) {
  buildDesign();
  registerMethods();
  registerHandlers();
}

void CardForm::buildDesign() {
  setMaster(std::string(kTable));
  build(groupObjects());
  build(listObjects());
  build(buttonObjects());
}

void CardForm::registerMethods() {
  links_.registerSetOtherForm();
  method({"IsAlreadyOpen", {}, FieldType::Logical,
          [this](const std::vector<Value>&) { return Value::logical(IsAlreadyOpen()); }});
}

void CardForm::registerHandlers() {
  using form::Event;
  onForm(EventType::Open, [this](Event& e) { open(e); });
  onForm(EventType::Close, [this](Event& e) { close(e); });
  onForm(EventType::SetFocus, [this](Event& e) { setFocus(e); });
  onForm(EventType::Action, [this](Event& e) { action(e); });
  onForm(EventType::MenuAction, [this](Event& e) { guard_.menuAction(e); });

  on("FieldGroup", EventType::CanDepart, [this](Event& e) { FieldGroup_canDepart(e); });
  // Every detail field is typed into at once; the notes open for their
  // formatted text.
  for (const CardField& f : kCardFields) {
    const auto view = (f.flags & form::Memo) != 0 ? form::Action::EditEnterMemoView
                                                  : form::Action::EditEnterFieldView;
    on(f.path, EventType::SetFocus, [this, view](Event&) { action(view); });
  }
  for (const Column& c : kColumns) {
    on(c.path, EventType::KeyChar,
       [this, &column = obj(c.path)](Event& e) { column_keyChar(column, e); });
    on(c.path, EventType::KeyPhysical, [this](Event& e) { column_keyPhysical(e); });
  }

  kit::ButtonShield::protect(*this, kButtons);
  on("Close_Button", EventType::PushButton, [this](Event& e) { Close_Button_pushButton(e); });
  on("Reports_Button", EventType::PushButton, [this](Event& e) { Reports_Button_pushButton(e); });

  kit::registerHints(*this, kHints);
  for (const kit::Hint& hint : kColumnHints) {
    on(hint.path, EventType::MouseEnter, [this, text = hint.text](Event&) { message(text); });
  }
  on("CARD", EventType::MouseExit, [this](Event&) { message(""); });
}

}  // namespace almanor::card

ALMANOR_FORM_ENTRY(almanor::card::CardForm)
