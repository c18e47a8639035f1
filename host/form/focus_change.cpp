#include "host/form/focus_change.h"

#include <algorithm>
#include <vector>

#include "host/form/bound_table.h"
#include "host/form/data_model.h"
#include "host/form/engine.h"
#include "host/form/field_input.h"
#include "host/form/form.h"

namespace almanor::form {
namespace {

// The objects being left, innermost first: `from` itself and its containers
// that do not hold `to`.
std::vector<FormObject*> leaving(FormObject* from, const FormObject& to) {
  std::vector<FormObject*> result{from};
  for (FormObject* o = from->container(); o && !o->contains(to); o = o->container())
    result.push_back(o);
  return result;
}

// The objects being entered, outermost first: the containers of `to` that do
// not hold `from`, then `to` itself.
std::vector<FormObject*> entering(const FormObject* from, FormObject& to) {
  std::vector<FormObject*> result{&to};
  for (FormObject* o = to.container(); o && o->container() && !(from && o->contains(*from));
       o = o->container())
    result.push_back(o);
  std::reverse(result.begin(), result.end());
  return result;
}

}  // namespace

bool FocusChange::move(Form& form, FormObject& to, std::int64_t row) {
  Engine& engine = form.engine();
  FormObject* from = form.focus();
  // Text the field refuses keeps the focus there, for the user to correct.
  if (from && !FieldInput::commit(*from)) return false;
  if (from && from != &to) {
    const auto left = leaving(from, to);
    for (FormObject* o : left) {
      Event event(EventType::CanDepart, o);
      event.setDestination(&to);
      if (!engine.raise(form, event)) return false;
    }
    for (FormObject* o : left) {
      Event event(EventType::RemoveFocus, o);
      event.setDestination(&to);
      engine.raise(form, event);
    }
  }
  if (from != &to) {
    if (form.fieldView() != &to) form.setFieldView({}, nullptr, false);
    form.setFocusObject({}, &to);
    for (FormObject* o : entering(from, to)) {
      if (form.focus() != &to) break;  // a handler moved the focus on
      Event event(EventType::SetFocus, o);
      engine.raise(form, event);
    }
  }
  return row > 0 ? moveRow(form, to, row) : true;
}

bool FocusChange::moveRow(Form& form, FormObject& object, std::int64_t row) {
  FormObject* frame = object.kind() == ObjectKind::TableFrame ? &object : object.tableFrame();
  if (!frame) return true;
  BoundTable* t = form.data().tableOf(*frame);
  if (!t || row == t->currentRow()) return true;
  if (row < 1 || row > t->rowCount()) return false;
  return form.data().move(frame, *t, [t, row] { return t->idAtRow(row); });
}

}  // namespace almanor::form
