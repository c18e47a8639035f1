/*
 * Keeps the objects of a form as a tree in which each node owns its children, and answers what an
 * object is worth and shows. value() is the centre: it tries the calculation, the typed text, the
 * bound record, the object's own text and the stored value, in that order. To read another row of
 * a table frame, a row override is set on the shared bound table for the length of the read, so
 * value() needs no row of its own. Assignments are handed on to FieldInput.
 */
#include "host/form/form_object.h"

#include <deque>

#include "host/form/bound_table.h"
#include "host/form/data_model.h"
#include "host/form/field_input.h"
#include "host/form/form.h"
#include "host/table/table.h"
#include "host/table/table_space.h"

namespace almanor::form {
namespace {

// Splits at the first dot: "WED.WedRecord.Name" returns "WED" and leaves "WedRecord.Name" in
// `rest`. Both are views into the caller's string, which has to outlive them.
std::string_view firstName(std::string_view path, std::string_view& rest) {
  const auto dot = path.find('.');
  if (dot == std::string_view::npos) {
    rest = {};
    return path;
  }
  rest = path.substr(dot + 1);
  return path.substr(0, dot);
}

// Restores a bound table's row override on scope exit.
class RowOverride {
 public:
  // Saves the override in force before setting its own, so nested scopes unwind in the right
  // order. A null table makes the whole scope do nothing, which lets callers pass an unbound
  // object's table unchecked.
  RowOverride(BoundTable* table, std::int64_t row) : table_(table) {
    if (table_) {
      previous_ = table_->rowOverride();
      table_->setRowOverride(row);
    }
  }
  ~RowOverride() {
    if (table_) table_->setRowOverride(previous_);
  }
  RowOverride(const RowOverride&) = delete;
  RowOverride& operator=(const RowOverride&) = delete;

 private:
  BoundTable* table_;
  std::optional<std::int64_t> previous_;
};

}  // namespace

FormObject::FormObject(Form& form, FormObject* container, const ObjectSpec& row)
    : form_(form),
      container_(container),
      kind_(row.kind),
      name_(row.name),
      rect_(row.rect),
      text_(row.text),
      hint_(row.hint),
      table_(row.table),
      field_(row.field),
      format_(row.format),
      flags_(row.flags),
      icon_(row.icon),
      roles_(row.roles),
      target_(row.target),
      visible_((row.flags & Hidden) == 0) {
  // The container's table is copied down once, here, so table_ holds the effective binding and
  // readers need not climb the tree. boundContainer() pays for this by having to compare each
  // object with its container.
  if (table_.empty() && container_) table_ = container_->table();
}

FormObject::~FormObject() = default;

std::string FormObject::path() const {
  std::string result;
  // The loop ends at the object without a container, so the page's own name stays out of the path.
  // Names are put in front while climbing: "Name", then "WedRecord.Name", then
  // "WED.WedRecord.Name"; nameless containers leave no gap.
  for (const FormObject* o = this; o && o->container_; o = o->container_) {
    if (o->name_.empty()) continue;
    if (!result.empty()) result.insert(0, 1, '.');
    result.insert(0, o->name_);
  }
  return result;
}

FormObject& FormObject::addChild(const ObjectSpec& row) {
  // The reference stays valid when children_ grows, because the vector moves the owning pointers
  // and not the objects.
  FormObject& added = *children_.emplace_back(std::make_unique<FormObject>(form_, this, row));
  const FieldLabel& label = row.label;
  if (label.text.empty()) return added;
  // A label width of 800 in a field 3000 wide gives the label 0 to 800 and the edit region x 800,
  // width 2200. Once the label has a place with a positive width, both rectangles come from the
  // design instead. The two parts carry no label themselves, so the recursion stops after one
  // level.
  const bool placed = label.place.w > 0;
  const int h = row.rect.h;
  added.addChild({.kind = ObjectKind::Label,
                  .rect = placed ? label.place : Rect{0, 0, label.width, h},
                  .text = label.text});
  added.addChild(
      {.kind = ObjectKind::EditRegion,
       .name = label.entryName,
       .rect = placed ? label.entry : Rect{label.width, 0, row.rect.w - label.width, h}});
  return added;
}

std::vector<FormObject*> FormObject::subtree() {
  std::vector<FormObject*> objects{this};
  for (const auto& c : children_) {
    const std::vector<FormObject*> below = c->subtree();
    objects.insert(objects.end(), below.begin(), below.end());
  }
  return objects;
}

FormObject* FormObject::find(std::string_view path) const {
  std::string_view rest;
  const std::string_view name = firstName(path, rest);
  if (name.empty()) return nullptr;
  // Breadth first, so that the shallowest object of a name wins.
  std::deque<const FormObject*> queue{this};
  while (!queue.empty()) {
    const FormObject* o = queue.front();
    queue.pop_front();
    for (const auto& c : o->children_) {
      if (sameName(c->name_, name)) {
        if (rest.empty()) return c.get();
        // The rest may lie at any depth below the match. If it is not there, the search goes on,
        // so an object of the same name elsewhere can still lead to it.
        if (FormObject* found = c->find(rest)) return found;
      }
      queue.push_back(c.get());
    }
  }
  return nullptr;
}

bool FormObject::contains(const FormObject& other) const {
  for (const FormObject* o = &other; o; o = o->container_)
    if (o == this) return true;
  return false;
}

const FormObject* FormObject::boundContainer() const {
  for (const FormObject* o = this; o; o = o->container_) {
    const bool binds = o->kind_ == ObjectKind::Group || o->kind_ == ObjectKind::TableFrame ||
                       o->kind_ == ObjectKind::Field;
    // As tables are inherited, a binding begins only where the table differs from the container's.
    // A field on "DIARY.DB" inside a frame on "DIARY.DB" is passed over, and the frame is returned
    // if its own container has another table or none.
    if (binds && !o->table_.empty() && (!o->container_ || o->container_->table_ != o->table_))
      return o;
  }
  return nullptr;
}

FormObject* FormObject::tableFrame() const {
  for (FormObject* o = container_; o; o = o->container_)
    if (o->kind_ == ObjectKind::TableFrame) return o;
  return nullptr;
}

void FormObject::setVisible(bool visible) {
  visible_ = visible;
}

bool FormObject::shown() const {
  for (const FormObject* o = this; o; o = o->container_)
    if (!o->visible_) return false;
  return true;
}

void FormObject::setColor(Color color) {
  color_ = color;
}

void FormObject::setText(std::string text) {
  text_ = std::move(text);
}

Value FormObject::value() const {
  if (kind_ == ObjectKind::EditRegion && container_) return container_->value();
  if (calc_) return calc_();
  if (pending_) {
    const BoundTable* t = form_.data().tableOf(*this);
    // Typed text belongs to the current row. When valueAt() has set the override to another row,
    // the text is passed over and that row's record is read.
    if (!t || !t->rowOverride() || *t->rowOverride() == t->currentRow()) {
      // Text that does not read as a value of the field, such as a half-typed date, falls through
      // to the value underneath.
      if (auto typed = FieldInput::read(*this, *pending_)) return *typed;
    }
  }
  if (isBound()) {
    const BoundTable* t = form_.data().tableOf(*this);
    if (!t || !t->isOpen()) return {};
    const auto index = t->fieldIndex(field_);
    return index ? t->value(*index) : Value();
  }
  if (kind_ == ObjectKind::Text || kind_ == ObjectKind::Label || kind_ == ObjectKind::Button)
    return Value::alpha(text_);
  return stored_;
}

Status FormObject::setValue(const Value& value) {
  return FieldInput::store(*this, value);
}

std::string FormObject::displayText() const {
  if (kind_ == ObjectKind::EditRegion && container_) return container_->displayText();
  switch (kind_) {
    case ObjectKind::Text:
    case ObjectKind::Label:
    case ObjectKind::Button:
    case ObjectKind::RadioOption:
      return text_;
    default:
      break;
  }
  // Typed text is shown as it stands, even while value() cannot read it and still answers with the
  // old value.
  if (pending_) return *pending_;
  return formatValue(value(), format_);
}

Value FormObject::valueAt(std::int64_t row) const {
  // The override must be in place before value() runs and is lifted only after the result has been
  // built.
  RowOverride scope(form_.data().tableOf(*this), row);
  return value();
}

std::string FormObject::displayTextAt(std::int64_t row) const {
  BoundTable* t = form_.data().tableOf(*this);
  if (pending_ && (!t || row == t->currentRow())) return *pending_;
  RowOverride scope(t, row);
  return formatValue(value(), format_);
}

std::optional<FieldType> FormObject::valueType() const {
  if (kind_ == ObjectKind::EditRegion && container_) return container_->valueType();
  if (kind_ == ObjectKind::Radio) return FieldType::Alpha;
  if (isBound()) {
    const BoundTable* t = form_.data().tableOf(*this);
    if (!t || !t->isOpen()) return std::nullopt;
    const auto index = t->fieldIndex(field_);
    if (!index) return std::nullopt;
    return t->definition().fields[*index].type;
  }
  // The type is known only from a result, so asking for it runs the calculation.
  if (calc_) return calc_().type();
  return stored_.type();
}

void FormObject::setDataSource(std::string table, std::string field) {
  sourceTable_ = std::move(table);
  sourceField_ = std::move(field);
}

void FormObject::setItems(std::vector<Value> items) {
  // items() looks at the source table first, so a source left in place would hide the fixed items.
  sourceTable_.clear();
  sourceField_.clear();
  items_ = std::move(items);
}

std::vector<Value> FormObject::items() const {
  if (kind_ != ObjectKind::List) {
    const FormObject* l = list();
    return l ? l->items() : std::vector<Value>{};
  }
  if (sourceTable_.empty()) return items_;
  auto table = form_.tables().open(sourceTable_);
  if (!table) return {};
  const auto index = (*table)->definition().fieldIndex(sourceField_);
  if (!index) return {};
  std::vector<Value> result;
  // Walks the whole table on each call, so the list follows changes in it. A record that cannot be
  // read, or is too short to have the column, is left out without an error.
  for (auto id = (*table)->first(); id; id = (*table)->next(*id)) {
    auto record = (*table)->read(*id);
    if (record && *index < record->size()) result.push_back((*record)[*index]);
  }
  return result;
}

FormObject* FormObject::list() const {
  if (kind_ == ObjectKind::List) return const_cast<FormObject*>(this);
  for (const auto& c : children_)
    if (c->kind_ == ObjectKind::List) return c.get();
  return nullptr;
}

}  // namespace almanor::form
