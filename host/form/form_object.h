#pragma once
// An object of a form: page, group, field, table frame, button, text ...
// One class for every kind; the kind decides which properties matter.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/display_format.h"
#include "host/core/result.h"
#include "host/core/value.h"
#include "host/form/geometry.h"
#include "host/form/ids.h"

namespace almanor::form {

class Form;

// Flags of an object as designed.
enum ObjectFlag : unsigned {
  ReadOnly = 1u << 0,  // a field the user cannot change
  Hidden = 1u << 1,    // not visible when the form opens
  Memo = 1u << 2,      // a formatted memo field (rich text)
  DropDown = 1u << 3,  // a field with a drop-down list (its List child)
  NoTab = 1u << 4,     // a field the Tab key and FieldEnter skip
};

// The label of a labelled field: its text at the field's left end and, to
// the right of it, the edit region, which shows the value and takes the
// user's typing. Both are placed in the field: the label takes `width` at
// the left and the edit region the rest, the field's full height, unless
// the label has a place of its own, and the edit region with it.
struct FieldLabel {
  std::string_view text = {};       // "Date : "; "" for a field without a label
  int width = 0;                    // in twips
  Rect place = {};                  // the label's own place in the field
  Rect entry = {};                  // and then the edit region's
  std::string_view entryName = {};  // "" for an edit region nobody addresses
};

// A row of a design list: what one object is, where it lies, what it shows
// and what the form's own code takes it for.
struct ObjectSpec {
  ObjectKind kind = ObjectKind::Text;
  std::string_view name = {};    // "" for an object nobody addresses
  std::string_view parent = {};  // dotted path of the container; "" for the page
  Rect rect = {};
  std::string_view text = {};   // text object's text, label, button caption, column heading
  std::string_view table = {};  // binding of groups, frames and fields: "DIARY.DB"
  std::string_view field = {};  // bound field of a field: "Date"
  DisplayFormat format = DisplayFormat::Default;
  unsigned flags = 0;
  std::string_view icon = {};  // a button's or picture's icon name ("calendar", "today" ...)
  std::string_view hint = {};  // FormObject::hint
  FieldLabel label = {};       // a labelled field's label and edit region, its children
  // Marks the form's own code gives the object and reads back
  // (FormObject::roles); the engine keeps them and never reads them.
  unsigned roles = 0;
  std::string_view target = {};  // path of an object one of those roles works on
};

class FormObject {
 public:
  FormObject(Form& form, FormObject* container, const ObjectSpec& row);
  ~FormObject();
  FormObject(const FormObject&) = delete;
  FormObject& operator=(const FormObject&) = delete;

  Form& form() const { return form_; }
  ObjectKind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  std::string path() const;  // dotted, from below the page: "WED.WedRecord.Name"
  FormObject* container() const { return container_; }
  const std::vector<std::unique_ptr<FormObject>>& children() const { return children_; }
  // The object of the row and, for a labelled field, its label and edit
  // region.
  FormObject& addChild(const ObjectSpec& row);
  // Itself and every object below it, each container before what it holds,
  // in the order designed.
  std::vector<FormObject*> subtree();
  // A descendant by name or dotted path; a first name is searched through
  // every level, breadth first.
  FormObject* find(std::string_view path) const;
  bool contains(const FormObject& other) const;  // itself or below it

  // The innermost group, frame or field of this object (itself included)
  // that binds a table; nothing when unbound.
  const FormObject* boundContainer() const;
  // The table file this object shows: its own binding, else its container's
  // ("" when unbound); and the bound field of a field.
  const std::string& table() const { return table_; }
  const std::string& field() const { return field_; }
  // A field (or radio field) bound to a field of a table.
  bool isBound() const { return !field_.empty() && !table_.empty(); }
  // The frame a column field belongs to, if any.
  FormObject* tableFrame() const;

  // Design properties.
  Rect rect() const { return rect_; }
  void setRect(Rect rect) { rect_ = rect; }
  unsigned flags() const { return flags_; }
  bool readOnly() const { return (flags_ & ReadOnly) != 0; }
  bool isMemo() const { return (flags_ & Memo) != 0; }
  DisplayFormat format() const { return format_; }
  const std::string& icon() const { return icon_; }
  bool hasRole(unsigned role) const { return (roles_ & role) != 0; }
  const std::string& target() const { return target_; }

  // Run-time properties.
  bool visible() const { return visible_; }
  void setVisible(bool visible);
  bool shown() const;  // visible itself and every container visible
  std::optional<Color> color() const { return color_; }
  void setColor(Color color);
  const std::string& text() const { return text_; }  // texts, labels, captions, headings
  void setText(std::string text);
  // The hint the status line shows while the mouse is over the object, for
  // a window system to show as its tooltip too ("" for none).
  const std::string& hint() const { return hint_; }
  void setHint(std::string hint) { hint_ = std::move(hint); }
  // Drawn in the window system's highlight colour while `when` holds (the
  // planner's day number of today); asked at every read, like a calculation.
  void setHighlightedWhen(std::function<bool()> when) { highlightedWhen_ = std::move(when); }
  bool highlighted() const { return highlightedWhen_ && highlightedWhen_(); }

  // The value: of the current record for a bound field, computed for a
  // calculated field, stored for an unbound field or radio field (the label
  // of the chosen option), the text of a text, label or button; an edit
  // region answers for its field. While the user edits the field, the typed
  // text counts when it reads as a value of the field's type.
  Value value() const;
  // The program's assignment; it drops the typed text. Bound fields need
  // edit mode; the change locks the record (the blank row of an empty table
  // becomes a new record). Raises newValue. Fails (with a message) for a
  // value that does not fit the field and for a calculated field. On a
  // text, label or button it sets the text.
  Status setValue(const Value& value);
  // What the object shows, in its display format (the typed text while the
  // user edits it).
  std::string displayText() const;
  // The value and text shown in one row of the table frame the object lies
  // in (1-based; the current row shows the edit buffer and typed text).
  Value valueAt(std::int64_t row) const;
  std::string displayTextAt(std::int64_t row) const;
  // The type of value the field holds (bound: the table field's type).
  std::optional<FieldType> valueType() const;

  // Calculated fields: the value is computed at every read.
  void setCalc(std::function<Value()> calc) { calc_ = std::move(calc); }
  bool isCalculated() const { return static_cast<bool>(calc_); }

  // Drop-down lists (kind List): the column of a table, or fixed items.
  void setDataSource(std::string table, std::string field);
  void setItems(std::vector<Value> items);
  std::vector<Value> items() const;  // read when asked
  // The drop-down list of a field (its List child), if any.
  FormObject* list() const;

  // The user's pending text while editing a field (engine and gestures).
  const std::optional<std::string>& pendingText() const { return pending_; }
  void setPendingText(std::optional<std::string> text) { pending_ = std::move(text); }

  // Unbound storage (engine).
  const Value& storedValue() const { return stored_; }
  void setStoredValue(Value value) { stored_ = std::move(value); }

 private:
  Form& form_;
  FormObject* container_;
  ObjectKind kind_;
  std::string name_;
  Rect rect_;
  std::string text_;
  std::string hint_;
  std::string table_;
  std::string field_;
  DisplayFormat format_;
  unsigned flags_;
  std::string icon_;
  unsigned roles_;
  std::string target_;
  bool visible_;
  std::optional<Color> color_;
  Value stored_;
  std::optional<std::string> pending_;
  std::function<Value()> calc_;
  std::function<bool()> highlightedWhen_;
  std::string sourceTable_;
  std::string sourceField_;
  std::vector<Value> items_;
  std::vector<std::unique_ptr<FormObject>> children_;
};

}  // namespace almanor::form
