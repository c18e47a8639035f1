#include "planner/kit/hints.h"

#include "host/form/form.h"

namespace almanor::kit {

using namespace almanor::form;

void setHints(Form& form, std::span<const Hint> hints) {
  for (const Hint& hint : hints) form.obj(hint.path).setHint(std::string(hint.text));
}

void registerHints(Form& form, std::span<const Hint> hints) {
  setHints(form, hints);
  for (const Hint& hint : hints) {
    form.on(hint.path, EventType::MouseEnter,
            [&form, text = hint.text](Event&) { form.message(text); });
    form.on(hint.path, EventType::MouseExit, [&form](Event&) { form.message(""); });
  }
}

}  // namespace almanor::kit
