#pragma once
// Carries one event through a form: the form's handler first as a prefilter
// (for an object's event), then the handlers of the target and, for the
// bubbling events, of each container up to the page while no handler keeps
// the event (a handler keeps it unless it calls passEvent), then the form's
// handler once more, no longer as a prefilter. The default is not run here.

#include "host/form/event.h"
#include "host/form/form.h"

namespace almanor::form {

class Form;

class Dispatcher {
 public:
  static bool bubbles(EventType type);
  static void dispatch(Form& form, Event& event);

 private:
  static void call(Form& form, const Handler& handler, Event& event);
};

}  // namespace almanor::form
