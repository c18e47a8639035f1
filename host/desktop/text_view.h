#pragma once
// A text object or a field's label: its text as the engine holds it.

#include <QLabel>

#include "host/desktop/object_view.h"

namespace almanor::desktop {

class InputRouter;

class TextView : public ObjectView {
 public:
  TextView(form::FormObject& object, QWidget* parent, InputRouter& router);
  void place(const PageScale& scale) override;
  void sync() override;

 private:
  // A text wider than its place gets a smaller font, down to a limit.
  void fitFont();

  QLabel* label_;
};

}  // namespace almanor::desktop
