/*
 * Runs the handlers an event meets and turns whatever one of them throws into a message box, so a
 * failure does not break the chain. dispatch checks that the form is still open before moving to
 * the next object, since a handler may close it. Under Engine::raise a closed form stays alive
 * until the outermost entry ends, so the form reference holds throughout. Refusals and other
 * results stay in the event, which raise finishes afterwards.
 */
#include "host/form/dispatcher.h"

#include <exception>
#include <string>
#include <vector>

#include "host/form/engine.h"
#include "host/form/form.h"

namespace almanor::form {

bool Dispatcher::bubbles(EventType type) {
  switch (type) {
    case EventType::Action:
    case EventType::MenuAction:
    case EventType::Error:
    case EventType::KeyPhysical:
    case EventType::KeyChar:
    case EventType::MouseClick:
    case EventType::MouseEnter:
    case EventType::MouseExit:
    case EventType::PushButton:
      return true;
    default:
      return false;
  }
}

void Dispatcher::call(Form& form, const Handler& handler, Event& event) {
  // A handler's failure must not take the program down: it is reported and
  // the event goes on as if the handler had returned. So is a name it
  // missed (the lookup gave a stand-in).
  try {
    handler(event);
    form.engine().reportNameFaults(form);
  } catch (const std::exception& e) {
    form.msgStop("Error", "Form " + form.formName() + ": the " +
                              std::string(eventTypeName(event.type())) +
                              " handler failed: " + e.what());
  } catch (...) {
    form.msgStop("Error", "Form " + form.formName() + ": the " +
                              std::string(eventTypeName(event.type())) + " handler failed");
  }
}

void Dispatcher::dispatch(Form& form, Event& event) {
  Engine& engine = form.engine();
  const EventType type = event.type();
  FormObject* target = event.target();
  if (!target) {
    if (const Handler* h = form.formHandler(type)) {
      // Copied, because the handler may replace the form's handler while it runs.
      const Handler copy = *h;
      call(form, copy, event);
    }
    return;
  }
  if (const Handler* h = form.formHandler(type)) {
    const Handler copy = *h;
    event.setPreFilter(true);
    call(form, copy, event);
    event.setPreFilter(false);
    // Clears a passEvent made by the prefilter, which would otherwise let the event climb past a
    // target whose handlers kept it.
    event.takePassed();
  }
  const bool bubbling = bubbles(type);
  for (FormObject* o = target; o; o = o->container()) {
    if (!engine.isOpen(form)) return;
    std::vector<Handler> chain;
    if (const auto* list = form.handlers(o))
      for (const auto& [t, h] : *list)
        if (t == type) chain.push_back(h);
    for (const auto& h : chain) call(form, h, event);
    // All matching handlers of the object have run, and one passEvent among them is enough to
    // climb. An object with no matching handler lets a bubbling event through.
    if (!chain.empty() && !event.takePassed()) return;
    if (!bubbling) return;
  }
  if (!engine.isOpen(form)) return;
  if (const Handler* h = form.formHandler(type)) {
    const Handler copy = *h;
    call(form, copy, event);
  }
}

}  // namespace almanor::form
