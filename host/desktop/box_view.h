#pragma once
// A box, a group of objects or a picture: a plain area that holds other
// objects' widgets, framed for a box, showing its icon for a picture.

#include <QFrame>

#include "host/desktop/object_view.h"

namespace almanor::desktop {

class InputRouter;

class BoxView : public ObjectView {
 public:
  BoxView(form::FormObject& object, QWidget* parent, InputRouter& router);
  void place(const PageScale& scale) override;

 private:
  QFrame* frame_;
};

}  // namespace almanor::desktop
