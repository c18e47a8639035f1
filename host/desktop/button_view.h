#pragma once
// A button: its icon, with its text objects on its face. A click is the
// engine's click on the button.

#include "host/desktop/icon_button.h"
#include "host/desktop/object_view.h"

namespace almanor::desktop {

class InputRouter;

class ButtonView : public ObjectView {
 public:
  ButtonView(form::FormObject& button, QWidget* parent, InputRouter& router);
  void place(const PageScale& scale) override;
  void sync() override;

 private:
  IconButton* button_;
};

}  // namespace almanor::desktop
