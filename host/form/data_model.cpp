/*
 * Runs a form's record operations so that typed text and a locked record are dealt with before the
 * current record changes. bind() opens a BoundTable for each file found in the object tree, plus
 * the master. A move commits the focused field, finds its target, requests the unlock, finds the
 * target again, moves and announces the arrival. The unlock travels as an event whose default
 * posts the record, so a handler can refuse it. Inserting, deleting and cancelling take shorter
 * paths, which also end in arrive() when they change the current record.
 */
#include "host/form/data_model.h"

#include "host/form/engine.h"
#include "host/form/field_input.h"
#include "host/form/form.h"
#include "host/table/table_space.h"

namespace almanor::form {

// Files are listed by first appearance in the tree, without duplicates by sameName(); the front of
// that order is formTable()'s last resort.
void DataModel::collect(const FormObject& object, std::vector<std::string>& files) const {
  if (!object.table().empty()) {
    bool known = false;
    for (const auto& f : files) known = known || sameName(f, object.table());
    if (!known) files.push_back(object.table());
  }
  for (const auto& child : object.children()) collect(*child, files);
}

Status DataModel::bind() {
  std::vector<std::string> files;
  collect(form_.page(), files);
  if (!form_.master().empty()) {
    bool known = false;
    for (const auto& f : files) known = known || sameName(f, form_.master());
    if (!known) files.push_back(form_.master());
  }
  for (const auto& file : files) {
    // The subscription made in open() captures the BoundTable's address, so the object lives on
    // the heap, where growth of tables_ cannot move it.
    auto table = std::make_unique<BoundTable>(file);
    Form& form = form_;
    if (auto opened = table->open(form_.tables(), [&form] { form.engine().changed(form); });
        !opened)
      return opened;
    tables_.push_back(std::move(table));
  }
  bound_ = true;
  return {};
}

BoundTable* DataModel::table(std::string_view file) const {
  for (const auto& t : tables_)
    if (sameName(t->file(), file)) return t.get();
  return nullptr;
}

BoundTable* DataModel::tableOf(const FormObject& object) const {
  return object.table().empty() ? nullptr : table(object.table());
}

BoundTable* DataModel::formTable() const {
  if (const FormObject* focus = form_.focus())
    if (BoundTable* t = tableOf(*focus)) return t;
  if (BoundTable* t = table(form_.master())) return t;
  return tables_.empty() ? nullptr : tables_.front().get();
}

FormObject* DataModel::requestTarget(const FormObject* bound) const {
  FormObject* focus = form_.activeObject();
  if (!bound || (focus && bound->contains(*focus))) return focus;
  return const_cast<FormObject*>(bound);
}

bool DataModel::commitFocus(const BoundTable& table) {
  FormObject* focus = form_.focus();
  return !focus || !focus->pendingText() || tableOf(*focus) != &table || FieldInput::commit(*focus);
}

bool DataModel::release(const FormObject* bound, BoundTable& table) {
  // Text the field refuses keeps the user on the record.
  if (!commitFocus(table)) return false;
  return requestUnlock(requestTarget(bound), table);
}

bool DataModel::requestUnlock(FormObject* target, BoundTable& table) {
  if (!table.locked()) return true;
  Event event(EventType::Action, target);
  event.setAction(Action::DataUnlockRecord);
  event.setDefault([this, &table] { return unlock(table); });
  const bool carried = form_.engine().raise(form_, event);
  // A handler that neither released the record nor let the default run
  // keeps it: the move must not carry the change away.
  return carried && !table.locked();
}

bool DataModel::post(BoundTable& table) {
  if (!commitFocus(table)) return false;
  if (!table.locked()) return true;
  // The same refused change posted again within one gesture (a handler's
  // postRecord, then the unlock default) is reported once.
  const std::uint64_t entry = form_.engine().entry();
  // The refusal is remembered by entry number: a second post of the same change in entry 7 fails
  // silently, while one in entry 8 tries the table again and reports again.
  if (table.refusedIn() == entry) return false;
  if (auto posted = table.post(); !posted) {
    table.setRefusedIn(entry);
    form_.msgStop("Error", posted.error().message);
    return false;
  }
  return true;
}

bool DataModel::unlock(BoundTable& table) {
  return post(table);
}

bool DataModel::cancel(BoundTable& table) {
  // Typed text is dropped as well, or a later commit would put the cancelled change back.
  if (FormObject* focus = form_.focus(); focus && tableOf(*focus) == &table)
    focus->setPendingText(std::nullopt);
  const bool wasNew = table.isNew();
  table.cancel();
  // Cancelling a new record changes which record is shown; otherwise the same record is reloaded
  // and no arrival is raised.
  if (wasNew) arrive(nullptr);
  return true;
}

void DataModel::arrive(const FormObject* bound) {
  Event event(EventType::Action, requestTarget(bound));
  event.setAction(Action::DataArriveRecord);
  form_.engine().raise(form_, event);
}

bool DataModel::move(const FormObject* bound, BoundTable& table,
                     const std::function<std::optional<table::RecordId>()>& target) {
  if (!commitFocus(table)) return false;
  auto id = target();
  // Finding nothing ends the move before the unlock request, so an edit in progress stays open.
  if (!id) return false;
  // An unposted new record is excepted because current() then gives the record beside it, which
  // would look already reached.
  if (id == table.current() && !table.isNew()) return true;
  // Take records A and B with a new record N placed before A. Next first searches from A and finds
  // B; once N is posted it is current, and the second search from N finds A, the record that
  // really follows.
  if (!release(bound, table)) return false;
  id = target();  // posting a new record may have changed where "next" is
  if (!id) return false;
  table.moveTo(id);
  arrive(bound);
  return true;
}

bool DataModel::step(const FormObject* bound, BoundTable& table, Step step) {
  return move(bound, table, [&table, step]() -> std::optional<table::RecordId> {
    const table::Table& t = table.table();
    switch (step) {
      case Step::First:
        return t.first();
      case Step::Last:
        return t.last();
      case Step::Next:
        return table.current() ? t.next(*table.current()) : std::nullopt;
      case Step::Prior:
        if (!table.current()) return std::nullopt;
        if (table.isNew()) return table.current();  // the row the new record stands beside
        return t.prior(*table.current());
    }
    return std::nullopt;
  });
}

bool DataModel::locate(const FormObject& bound, std::string_view field, const Value& value) {
  BoundTable* t = tableOf(bound);
  if (!t) return false;
  const auto index = t->fieldIndex(field);
  if (!index) return false;
  return move(&bound, *t, [t, index, &value] { return t->table().find(*index, value); });
}

bool DataModel::locatePattern(const FormObject& bound, std::string_view field,
                              std::string_view pattern, bool next) {
  BoundTable* t = tableOf(bound);
  if (!t) return false;
  const auto index = t->fieldIndex(field);
  if (!index) return false;
  // The start is fixed before the release, so both searches in move() continue from the same
  // record.
  const auto after = next ? t->current() : std::nullopt;
  if (next && !after) return false;
  return move(&bound, *t, [t, index, pattern, after] {
    return t->table().findPattern(*index, pattern, after);
  });
}

bool DataModel::insert(const FormObject* bound, BoundTable& table, bool after) {
  if (!form_.isEdit()) {
    form_.message("Not in Edit Mode");
    return false;
  }
  // The release must come first: beginNew() blanks the buffer and would take an unposted change
  // with it.
  if (!release(bound, table)) return false;
  table.beginNew(after);
  arrive(bound);
  return true;
}

bool DataModel::remove(const FormObject* bound, BoundTable& table) {
  if (!form_.isEdit()) {
    form_.message("Not in Edit Mode");
    return false;
  }
  if (!table.current() && !table.isNew()) return false;  // the blank row of an empty table
  // Deleting raises no unlock request; typed text and an unposted change go with the record.
  if (FormObject* focus = form_.focus(); focus && tableOf(*focus) == &table)
    focus->setPendingText(std::nullopt);
  if (auto removed = table.removeCurrent(); !removed) {
    form_.msgStop("Error", removed.error().message);
    return false;
  }
  arrive(bound);
  return true;
}

bool DataModel::releaseAll() {
  // The first refusal stops the loop; tables released before it stay released.
  for (const auto& t : tables_)
    if (!release(nullptr, *t)) return false;
  return true;
}

bool DataModel::releaseForClose() {
  for (const auto& t : tables_) {
    // A closing form keeps no text that its field refused: that text never
    // became a value, and the stored one stays. (The user's own Close button
    // cannot be reached from such a field; this is the close that another
    // window or the shut-down makes.)
    if (!commitFocus(*t)) form_.focus()->setPendingText(std::nullopt);
    FormObject* focus = form_.activeObject();
    // A focused button bound to no table is passed over and the form gets the request. A record
    // that remains locked still stops the close.
    if (!requestUnlock(focus && tableOf(*focus) == t.get() ? focus : nullptr, *t)) return false;
  }
  return true;
}

}  // namespace almanor::form
