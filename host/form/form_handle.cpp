/*
 * Looks the other form up by its id at each use instead of keeping a pointer, so a handle that
 * outlives its form finds nothing rather than a dead object. The methods act on what get()
 * returns, while call() hands the id straight to the engine, which can then report a form that is
 * gone.
 */
#include "host/form/form_handle.h"

#include "host/form/engine.h"
#include "host/form/form.h"

namespace almanor::form {

bool FormHandle::isAssigned() const {
  return get() != nullptr;
}

Form* FormHandle::get() const {
  return engine_ && id_ ? engine_->find(id_) : nullptr;
}

bool FormHandle::moveto() const {
  Form* form = get();
  if (!form) return false;
  engine_->activate(*form);
  return true;
}

bool FormHandle::hide() const {
  Form* form = get();
  if (!form) return false;
  form->hide();
  return true;
}

bool FormHandle::close() const {
  Form* form = get();
  return form && form->close();
}

bool FormHandle::maximize() const {
  Form* form = get();
  if (!form) return false;
  form->maximize();
  return true;
}

std::string FormHandle::title() const {
  Form* form = get();
  return form ? form->title() : std::string();
}

std::string FormHandle::formName() const {
  Form* form = get();
  return form ? form->formName() : std::string();
}

Value FormHandle::call(std::string_view method, const std::vector<Value>& args) const {
  if (!engine_) return {};
  return engine_->call(id_, method, args).valueOr(Value());
}

FormObject* FormHandle::object(std::string_view path) const {
  Form* form = get();
  return form ? form->object(path) : nullptr;
}

bool FormHandle::moveToObject(std::string_view path) const {
  Form* form = get();
  if (!form) return false;
  // Dereferencing engine_ is good here because get() finds a form only through a set engine.
  Engine::Busy busy(*engine_);  // a miss is that form's name fault, shown when the entry ends
  return form->moveTo(form->obj(path));
}

}  // namespace almanor::form
