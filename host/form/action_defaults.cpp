/*
 * Carries out the default for an action or menu command and reports success as a bool. action()
 * and menu() just wrap their arguments in a closure; the work happens when it is called, through
 * run() or runMenu(). run() finds the table that the target shows, or else the form's, and hands
 * record actions to DataModel, while paging and Tab movement are worked out here from the form's
 * layout. runMenu() changes window state directly or through the engine.
 */
#include "host/form/action_defaults.h"

#include <algorithm>
#include <vector>

#include "host/form/bound_table.h"
#include "host/form/data_model.h"
#include "host/form/engine.h"
#include "host/form/field_input.h"
#include "host/form/form.h"

namespace almanor::form {
namespace {

// A column of a table frame that lies mostly outside the frame shows none
// of its values (the main window's TaskNo).
bool outsideItsFrame(const FormObject& column, const FormObject& frame) {
  // The record's offset is added unless the column sits directly in the frame. In a frame 100
  // wide, a column at 90 with width 40 has 10 inside; 20 < 40, so it counts as outside. Exactly
  // half inside still counts as shown.
  const FormObject* record = column.container();
  const int left = (record && record != &frame ? record->rect().x : 0) + column.rect().x;
  const int inside = std::min(left + column.rect().w, frame.rect().w) - left;
  return 2 * inside < column.rect().w;
}

// Whether Tab stops at a field: not at one that shows nothing, nor at a
// calculated field outside a frame, which only shows a value (a column
// stands for its rows: the focus there chooses one).
bool tabStop(const FormObject& field) {
  if (field.flags() & NoTab) return false;
  if (const FormObject* frame = field.tableFrame()) return !outsideItsFrame(field, *frame);
  return !field.isCalculated();
}

// The fields that Tab and Enter visit, in design order.
void tabOrder(FormObject& object, std::vector<FormObject*>& out) {
  // A hidden object drops its whole subtree from the order, visible children included.
  if (!object.visible()) return;
  const bool field = object.kind() == ObjectKind::Field || object.kind() == ObjectKind::Radio;
  if (field && tabStop(object)) out.push_back(&object);
  for (const auto& child : object.children()) tabOrder(*child, out);
}

// How many rows a table frame shows at once.
std::int64_t rowsShown(const FormObject* frame) {
  if (!frame) return 1;
  for (const auto& child : frame->children()) {
    if (child->kind() == ObjectKind::Record && child->rect().h > 0) {
      // Space is measured from the top of the record down: frame height 200 with a record at 20
      // and 30 high gives 180 / 30 = 6. A record taller than the space still counts as one row, so
      // paging moves on.
      const int space = frame->rect().h - child->rect().y;
      return std::max<std::int64_t>(1, space / child->rect().h);
    }
  }
  return 1;
}

}  // namespace

std::function<bool()> ActionDefaults::action(Form& form, Action action, FormObject* target) {
  // The form is captured by reference and the target as a bare pointer: both must still exist when
  // the closure runs.
  return [&form, action, target] { return run(form, action, target); };
}

std::function<bool()> ActionDefaults::menu(Form& form, int id) {
  return [&form, id] { return runMenu(form, id); };
}

bool ActionDefaults::nextField(Form& form, FormObject* from, bool forward) {
  // Text that the field refuses ends the move before another field is chosen.
  if (from && !FieldInput::commit(*from)) return false;
  std::vector<FormObject*> order;
  tabOrder(form.page(), order);
  if (order.empty()) return true;
  const auto at = std::find(order.begin(), order.end(), from);
  const auto n = static_cast<std::ptrdiff_t>(order.size());
  // A start outside the order enters at the near end: forward goes from -1 to 0, backward from 0
  // to -1, which wraps to the last. Adding n is needed because % keeps the sign: with n = 4, -1 %
  // 4 is -1, and adding 4 gives 3.
  std::ptrdiff_t i = at == order.end() ? (forward ? -1 : 0) : at - order.begin();
  i = ((forward ? i + 1 : i - 1) % n + n) % n;
  return form.moveTo(*order[static_cast<std::size_t>(i)]);
}

bool ActionDefaults::page(Form& form, FormObject* target, bool forward) {
  BoundTable* t = target ? form.data().tableOf(*target) : form.data().formTable();
  if (!t || !t->isOpen()) return false;
  const FormObject* frame =
      target ? (target->kind() == ObjectKind::TableFrame ? target : target->tableFrame()) : nullptr;
  const std::int64_t step = rowsShown(frame);
  const std::int64_t count = t->table().count();
  // The clamp below needs an upper bound of at least 1.
  if (count == 0) return false;
  // Paging stops at the ends: row 8 of 10 with step 6 aims at 14 and lands on 10. When the target
  // is already the current record, move() returns true without an unlock request.
  const std::int64_t row =
      std::clamp<std::int64_t>(t->currentRow() + (forward ? step : -step), 1, count);
  return form.data().move(target, *t, [t, row] { return t->table().atPosition(row); });
}

bool ActionDefaults::run(Form& form, Action action, FormObject* target) {
  DataModel& data = form.data();
  BoundTable* table = target ? data.tableOf(*target) : nullptr;
  if (!table) table = data.formTable();
  const bool haveTable = table && table->isOpen();
  switch (action) {
    case Action::DataArriveRecord:
      return true;
    case Action::DataUnlockRecord:
      // With no open table there is nothing to release, so the request succeeds where inserting or
      // posting fails.
      return !haveTable || data.unlock(*table);
    case Action::DataInsertRecord:
      return haveTable && data.insert(target, *table, true);
    case Action::DataDeleteRecord:
      return haveTable && data.remove(target, *table);
    case Action::DataBeginEdit:
      return form.edit();
    case Action::DataEndEdit:
      return form.endEdit();
    case Action::DataToggleEdit:
      return form.isEdit() ? form.endEdit() : form.edit();
    case Action::DataPostRecord:
      return haveTable && data.post(*table);
    case Action::DataCancelRecord:
      return haveTable && data.cancel(*table);
    case Action::DataNextRecord:
      return haveTable && data.step(target, *table, DataModel::Step::Next);
    case Action::DataPriorRecord:
      return haveTable && data.step(target, *table, DataModel::Step::Prior);
    case Action::DataBeginRecord:
      return haveTable && data.step(target, *table, DataModel::Step::First);
    case Action::DataEndRecord:
      return haveTable && data.step(target, *table, DataModel::Step::Last);
    case Action::DataNextPage:
      return page(form, target, true);
    case Action::DataPriorPage:
      return page(form, target, false);
    case Action::FieldEnter:
    case Action::FieldNext:
      // Starts from the focus, not from the action's target.
      return nextField(form, form.focus(), true);
    case Action::FieldPrior:
      return nextField(form, form.focus(), false);
    case Action::EditEnterFieldView:
      form.setFieldView({}, target, false);
      return true;
    case Action::EditEnterMemoView:
      form.setFieldView({}, target, true);
      return true;
  }
  return true;
}

bool ActionDefaults::runMenu(Form& form, int id) {
  Engine& engine = form.engine();
  WindowState& window = form.windowState({});
  if (isWindowEntry(id)) {
    const auto forms = engine.forms();
    const auto index = static_cast<std::size_t>(windowEntryIndex(id));
    if (index >= forms.size()) return false;
    engine.activate(*forms[index]);
    return true;
  }
  switch (id) {
    case MenuFolderOpen:
      engine.ui().showFolder();
      return true;
    case MenuControlClose:
      return engine.close(form);
    case MenuControlRestore:
      window.maximized = false;
      window.minimized = false;
      engine.ui().windowChanged(form);
      return true;
    case MenuControlMinimize:
      window.minimized = true;
      engine.ui().windowChanged(form);
      return true;
    case MenuControlMaximize:
      form.maximize();
      return true;
    case MenuControlNextWindow:
      engine.activateNeighbour(form, 1);
      return true;
    case MenuControlPrevWindow:
      engine.activateNeighbour(form, -1);
      return true;
    case MenuWindowArrangeIcons:
      engine.ui().arrange(Arrangement::ArrangeIcons);
      return true;
    case MenuWindowCascade:
      engine.ui().arrange(Arrangement::Cascade);
      return true;
    case MenuWindowTile:
      engine.ui().arrange(Arrangement::Tile);
      return true;
    default:
      return true;
  }
}

}  // namespace almanor::form
