// Compiled with a form module's flags: each SETTER choice calls one
// engine-side setter of Form, which must not compile there; with none it is
// a form calling what forms may call.

#include "host/form/form.h"

void probe(almanor::form::Form& form) {
  (void)form.window();
#if SETTER == 1
  form.setId({}, 7);
#elif SETTER == 2
  form.setFocusObject({}, nullptr);
#elif SETTER == 3
  form.windowState({}).visible = false;
#elif SETTER == 4
  form.setPressed({}, nullptr);
#elif SETTER == 5
  form.setFieldView({}, nullptr, false);
#elif SETTER == 6
  (void)form.takeNameFaults({});
#endif
}
