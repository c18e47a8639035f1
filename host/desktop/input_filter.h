#pragma once
// Watches one widget of an object and turns the user's mouse and keyboard
// into the engine's gestures. A press the engine does not follow with its
// focus is kept from the widget, so Qt never moves the focus on its own.

#include <QObject>

#include "host/desktop/key_names.h"

namespace almanor::form {
class FormObject;
}

namespace almanor::desktop {

class InputRouter;

class InputFilter : public QObject {
 public:
  enum Watch : unsigned { Clicks = 1, Keys = 2, Hover = 4, All = 7 };

  InputFilter(QWidget* widget, form::FormObject& object, InputRouter& router, KeyContext context,
              unsigned watch = All);
  void setContext(KeyContext context) { context_ = context; }
  // Also watch a part of the widget (a combo box's line edit, a viewport).
  void watchAlso(QWidget* part);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool keyPress(QEvent* event);

  form::FormObject& object_;
  InputRouter& router_;
  KeyContext context_;
  unsigned watch_;
};

}  // namespace almanor::desktop
