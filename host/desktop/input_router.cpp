/*
 * Passes widget input to the session as gestures. The input methods share one guard, which drops
 * the call once the router is detached or while the session is syncing, when widget signals only
 * echo what the engine has just set. click and key then report where the focus ended, and
 * InputFilter uses the answer to click to let the press through or keep it from the widget.
 */
#include "host/desktop/input_router.h"

#include "host/desktop/desktop_session.h"
#include "host/form/form.h"
#include "host/form/gestures.h"

namespace almanor::desktop {

bool InputRouter::syncing() const {
  return session_.syncing();
}

bool InputRouter::focusIsOn(const form::FormObject& object) const {
  // Tested again after the gesture, which may itself have led to detach(); the object is then not
  // touched.
  if (!attached_) return false;
  const form::FormObject* focus = object.form().focus();
  return focus && (focus == &object || object.contains(*focus));
}

bool InputRouter::click(form::FormObject& object, std::int64_t row) {
  if (!attached_ || syncing()) return false;
  session_.perform([&](form::Gestures& g) { return g.click(object, row); });
  return focusIsOn(object);
}

bool InputRouter::key(form::FormObject& object, std::string_view key) {
  if (!attached_ || syncing()) return false;
  session_.perform([&](form::Gestures& g) { return g.key(object, key); });
  return focusIsOn(object);
}

void InputRouter::type(form::FormObject& object, const std::string& text) {
  if (!attached_ || syncing()) return;
  session_.perform([&](form::Gestures& g) { return g.type(object, text); });
}

void InputRouter::choose(form::FormObject& object, const std::string& item) {
  if (!attached_ || syncing()) return;
  session_.perform([&](form::Gestures& g) { return g.choose(object, item); });
}

void InputRouter::hover(form::FormObject& object) {
  if (!attached_ || syncing()) return;
  session_.perform([&](form::Gestures& g) { return g.hover(object); });
}

void InputRouter::unhover(form::FormObject& object) {
  if (!attached_ || syncing()) return;
  session_.perform([&](form::Gestures& g) { return g.unhover(object); });
}

}  // namespace almanor::desktop
