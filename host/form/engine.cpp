/*
 * Owns the forms and runs their events inside Busy entries that count how deeply calls are nested.
 * open builds a form, adds it to forms_ and raises its open event, whose default binds the data
 * and opens the objects; raise dispatches an event and then finishes it. remove only moves a form
 * to closed_, because callers further up the stack may still use it. When the depth falls back to
 * zero, settle runs the posted actions, destroys the closed forms and tells the window system.
 */
#include "host/form/engine.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "host/form/action_defaults.h"
#include "host/form/data_model.h"
#include "host/form/dispatcher.h"
#include "host/form/focus_change.h"

namespace almanor::form {
namespace {

// A Short may stand for a Number and a Memo for an Alpha, but not the reverse: a Number given
// where a Short is wanted does not fit.
bool fits(FieldType wanted, FieldType given) {
  return wanted == given || (wanted == FieldType::Number && given == FieldType::Short) ||
         (wanted == FieldType::Alpha && given == FieldType::Memo);
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

std::string arguments(std::size_t n) {
  if (n == 0) return "no arguments";
  return std::to_string(n) + (n == 1 ? " argument" : " arguments");
}

}  // namespace

Engine::Engine(table::TableSpace& tables, const Clock& clock, FormModules& modules,
               UserInterface& ui, ProgramCommands commands)
    : tables_(tables), clock_(clock), modules_(modules), ui_(ui), commands_(std::move(commands)) {}

Engine::~Engine() {
  settling_ = true;  // nothing may run any more
  // Newest first and without close events, so no handler can object. Forms not in announced_ go
  // silently, as the window system never heard of them.
  while (!forms_.empty()) {
    if (std::find(announced_.begin(), announced_.end(), forms_.back()->id()) != announced_.end())
      ui_.formClosing(*forms_.back());
    forms_.pop_back();
  }
  closed_.clear();
}

// Forms.

Result<FormHandle> Engine::open(std::string_view file, const OpenOptions& options) {
  Busy busy(*this);
  auto created = modules_.create(file, *this);
  if (!created) return created.error();
  Form& form = **created;
  const std::string name(file);
  // Names the form missed while it was built, or misses among those its
  // handlers use later, refuse the open.
  for (const std::string& path : form.objectsUsed()) (void)form.obj(path);
  if (const std::string faults = joined(form.takeNameFaults({})); !faults.empty()) {
    ui_.msgStop("Error", faults);
    return fail("Could not open form " + name + ": " + faults);
  }
  // Ids start at 1, which leaves 0 free to mean that no form is active.
  form.setId({}, nextId_++);
  WindowState& window = form.windowState({});
  window.visible = !options.hidden;
  window.maximized = options.maximized;
  window.dialog = options.dialog;
  window.place = options.place;
  // The form must be in forms_ before its open event, because raise drops events for a form that
  // is not open.
  forms_.push_back(std::move(created).value());

  std::string bindError;
  Event event(EventType::Open, nullptr);
  // Runs after the handlers, or earlier if one calls doDefault. bindError is captured by
  // reference, which holds because raise finishes the event before open returns; it tells a failed
  // bind from a refusal.
  event.setDefault([this, &form, &bindError] {
    if (auto opened = openObjects(form); !opened) {
      bindError = opened.error().message;
      return false;
    }
    return true;
  });
  const bool opened = raise(form, event);
  // An open handler may have closed the form. raise gives false then too, so this case is told
  // apart first.
  if (!isOpen(form)) return fail("Form " + name + " closed while it opened");
  if (!opened) {
    remove(form);
    return fail(bindError.empty() ? "Form " + name + " refused to open"
                                  : "Could not open form " + name + ": " + bindError);
  }
  announced_.push_back(form.id());
  ui_.formOpened(form);
  if (form.window().visible) activate(form);
  return FormHandle(*this, form.id());
}

Status Engine::openObjects(Form& form) {
  // Data is bound before any object hears its open event. An object's refusal is ignored; only a
  // failed bind makes this function fail.
  if (auto bound = form.data().bind(); !bound) return bound;
  const std::vector<FormObject*> objects = form.page().subtree();
  for (FormObject* o : objects) {
    Event event(EventType::Open, o);
    raise(form, event);
    if (!isOpen(form)) return {};
  }
  // The first field or radio in page order that can be tabbed to and edited gets the focus, unless
  // a handler has already placed it.
  FormObject* first = nullptr;
  for (FormObject* o : objects) {
    const bool field = o->kind() == ObjectKind::Field || o->kind() == ObjectKind::Radio;
    if (field && o->shown() && (o->flags() & NoTab) == 0 && !o->readOnly() && !o->isCalculated()) {
      first = o;
      break;
    }
  }
  if (first && !form.focus()) FocusChange::move(form, *first, 0);
  return {};
}

std::optional<FormHandle> Engine::attach(std::string_view title) {
  for (const auto& f : forms_)
    if (f->title() == title) return FormHandle(*this, f->id());
  return std::nullopt;
}

Form* Engine::find(std::uint64_t formId) const {
  for (const auto& f : forms_)
    if (f->id() == formId) return f.get();
  return nullptr;
}

bool Engine::isOpen(const Form& form) const {
  // A form moved to closed_ is no longer found, so it counts as closed although it still exists.
  return find(form.id()) == &form;
}

std::vector<Form*> Engine::forms() const {
  std::vector<Form*> result;
  for (const auto& f : forms_) result.push_back(f.get());
  return result;
}

std::vector<std::string> Engine::enumFormNames() const {
  std::vector<std::string> result;
  for (const auto& f : forms_) result.push_back(f->title());
  return result;
}

std::size_t Engine::countOf(std::string_view title) const {
  return static_cast<std::size_t>(std::count_if(
      forms_.begin(), forms_.end(), [&](const auto& f) { return f->title() == title; }));
}

// Windows.

Form* Engine::active() const {
  return activeId_ ? find(activeId_) : nullptr;
}

void Engine::activate(Form& form) {
  Busy busy(*this);
  if (!isOpen(form)) return;
  if (!form.window().visible) show(form);
  Form* previous = active();
  if (previous == &form) return;
  if (previous) {
    // The outgoing form hears removeFocus while it is still the active one, and its refusal does
    // not stop the switch.
    Event lost(EventType::RemoveFocus, nullptr);
    raise(*previous, lost);
  }
  activeId_ = form.id();
  // Moves the form to the front without a duplicate: activating 2 in {3, 1, 2} gives {2, 3, 1}.
  // hide and remove follow this order to pick a successor.
  recent_.erase(std::remove(recent_.begin(), recent_.end(), form.id()), recent_.end());
  recent_.insert(recent_.begin(), form.id());
  Event gained(EventType::SetFocus, nullptr);
  raise(form, gained);
  if (previous && isOpen(*previous)) ui_.windowChanged(*previous);
  if (isOpen(form)) ui_.windowChanged(form);
}

void Engine::activateNeighbour(Form& form, int step) {
  std::vector<Form*> shown;
  for (const auto& f : forms_)
    if (f->window().visible || f.get() == &form) shown.push_back(f.get());
  const auto at = std::find(shown.begin(), shown.end(), &form);
  if (at == shown.end() || shown.size() < 2) return;
  const auto n = static_cast<std::ptrdiff_t>(shown.size());
  // Wraps at both ends: with three forms, step -1 from index 0 gives -1 % 3 = -1, and adding 3
  // before the second % makes it 2, the last one.
  const std::ptrdiff_t i = ((at - shown.begin() + step) % n + n) % n;
  activate(*shown[static_cast<std::size_t>(i)]);
}

void Engine::show(Form& form) {
  if (form.window().visible) return;
  form.windowState({}).visible = true;
  ui_.windowChanged(form);
}

void Engine::hide(Form& form) {
  Busy busy(*this);
  if (!isOpen(form) || !form.window().visible) return;
  form.windowState({}).visible = false;
  if (activeId_ == form.id()) {
    Form* next = nullptr;
    for (auto id : recent_) {
      Form* f = find(id);
      if (f && f != &form && f->window().visible) {
        next = f;
        break;
      }
    }
    // activate raises removeFocus on this form, which is still the active one; without a successor
    // it has to be raised here.
    if (next) {
      activate(*next);
    } else {
      Event lost(EventType::RemoveFocus, nullptr);
      raise(form, lost);
      activeId_ = 0;
    }
  }
  ui_.windowChanged(form);
}

bool Engine::close(Form& form) {
  Busy busy(*this);
  if (!isOpen(form)) return false;
  // A close handler that closes its own form again gets false instead of starting a second close.
  if (std::find(closing_.begin(), closing_.end(), form.id()) != closing_.end()) return false;
  if (!form.data().releaseForClose()) return false;
  closing_.push_back(form.id());
  Event event(EventType::Close, nullptr);
  const bool carried = raise(form, event);
  closing_.erase(std::remove(closing_.begin(), closing_.end(), form.id()), closing_.end());
  // raise gives false both for a refusal and for a form that is gone by now; the second counts as
  // closed.
  if (!carried) return !isOpen(form);
  if (isOpen(form)) remove(form);
  return true;
}

void Engine::remove(Form& form) {
  if (const auto a = std::find(announced_.begin(), announced_.end(), form.id());
      a != announced_.end()) {
    announced_.erase(a);
    ui_.formClosing(form);
  }
  posted_.erase(std::remove_if(posted_.begin(), posted_.end(),
                               [&](const Posted& p) { return p.formId == form.id(); }),
                posted_.end());
  recent_.erase(std::remove(recent_.begin(), recent_.end(), form.id()), recent_.end());
  const auto it =
      std::find_if(forms_.begin(), forms_.end(), [&](const auto& f) { return f.get() == &form; });
  closed_.push_back(std::move(*it));
  forms_.erase(it);
  if (activeId_ == form.id()) {
    // Cleared first, so activate finds no previous form and raises no removeFocus on the removed
    // one.
    activeId_ = 0;
    for (auto id : recent_) {
      Form* f = find(id);
      if (f && f->window().visible) {
        activate(*f);
        break;
      }
    }
  }
}

// Events.

bool Engine::raise(Form& form, Event& event) {
  // Handlers that keep raising each other's events would exhaust the stack.
  constexpr int kDeepest = 200;
  // depth_ counts Busy entries, not events: an action takes two levels, one in raiseAction and one
  // here.
  if (depth_ >= kDeepest) {
    ui_.msgStop("Error", "Form " + form.formName() + ": events nested too deeply; the " +
                             std::string(eventTypeName(event.type())) + " event was dropped");
    return false;
  }
  Busy busy(*this);
  if (!isOpen(form)) return false;
  Dispatcher::dispatch(form, event);
  // The default is no longer due once a handler has closed the form.
  if (!isOpen(form)) return false;
  return event.finish();
}

bool Engine::raiseAction(Form& form, Action action, FormObject* target) {
  Busy busy(*this);
  // The event and its default are given the same object, chosen before any handler can move the
  // focus.
  FormObject* to = target ? target : form.activeObject();
  Event event(EventType::Action, to);
  event.setAction(action);
  event.setDefault(ActionDefaults::action(form, action, to));
  return raise(form, event);
}

bool Engine::raiseMenu(Form& form, int id) {
  Busy busy(*this);
  Event event(EventType::MenuAction, form.activeObject());
  event.setId(id);
  event.setDefault(ActionDefaults::menu(form, id));
  return raise(form, event);
}

void Engine::postAction(Form& form, Action action) {
  posted_.push_back({form.id(), action});
  if (depth_ == 0) settle();  // nothing is running: it runs now
}

void Engine::runPosted() {
  if (depth_ > 0) return;
  while (!posted_.empty()) {
    // Copied and popped before it runs, because the action may post others or close the form, and
    // both alter the queue.
    const Posted next = posted_.front();
    posted_.pop_front();
    if (Form* form = find(next.formId)) raiseAction(*form, next.action);
  }
}

void Engine::settle() {
  // The posted actions end outermost entries of their own, which call settle again. Those calls
  // stop here, and the loop in runPosted picks up whatever the actions posted.
  if (settling_) return;
  settling_ = true;
  runPosted();
  // What a window system read between handlers (a calculation) may have
  // missed a name too. A box runs the window system's own loop, so the
  // forms are taken by id.
  std::vector<std::uint64_t> ids;
  for (const auto& f : forms_) ids.push_back(f->id());
  for (std::uint64_t id : ids)
    if (Form* f = find(id)) reportNameFaults(*f);
  closed_.clear();
  for (const auto& f : forms_) ui_.contentChanged(*f);
  settling_ = false;
}

bool Engine::reportNameFaults(Form& form) {
  const std::string faults = joined(form.takeNameFaults({}));
  if (!faults.empty()) ui_.msgStop("Error", faults);
  return !faults.empty();
}

void Engine::changed(Form& form) {
  // Inside an entry nothing is sent at once, because settle reports every open form at its end.
  if (depth_ == 0 && !settling_) ui_.contentChanged(form);
}

// Custom methods.

Result<Value> Engine::call(std::uint64_t formId, std::string_view method,
                           const std::vector<Value>& args) {
  Busy busy(*this);
  const std::string name(method);
  auto refuse = [this](const std::string& text) -> Result<Value> {
    ui_.msgStop("Error", text);
    return fail(text);
  };
  Form* form = find(formId);
  if (!form) return refuse("Cannot call method " + name + ": the form is not open");
  const CustomMethod* m = form->findMethod(method);
  if (!m) return refuse("Form " + form->formName() + " has no method " + name);
  if (args.size() != m->params.size())
    return refuse("Method " + m->name + " of " + form->formName() + " takes " +
                  arguments(m->params.size()));
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A parameter without a type takes anything, and a value without a type fits any parameter.
    const auto& wanted = m->params[i].type;
    const auto given = args[i].type();
    if (wanted && given && !fits(*wanted, *given))
      return refuse("Argument " + std::to_string(i + 1) + " of method " + m->name + " of " +
                    form->formName() + " must be " + std::string(fieldTypeName(*wanted)));
  }
  if (!m->body) return Value();
  const MethodBody body = m->body;
  try {
    Value result = body(args);
    // Makes the call fail although the body returned. It uses fail instead of refuse because the
    // box has already been shown.
    if (reportNameFaults(*form))
      return fail("Method " + m->name + " of " + form->formName() + " met a missing name");
    return result;
  } catch (const std::exception& e) {
    return refuse("Method " + m->name + " of " + form->formName() + " failed: " + e.what());
  } catch (...) {
    return refuse("Method " + m->name + " of " + form->formName() + " failed");
  }
}

}  // namespace almanor::form
