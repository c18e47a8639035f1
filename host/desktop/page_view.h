#pragma once
// The page of a form: the widgets of all its objects at the design's
// places, in one scale.

#include <QWidget>
#include <memory>
#include <vector>

#include "host/desktop/object_view.h"
#include "host/desktop/page_scale.h"

namespace almanor::form {
class Form;
}

namespace almanor::desktop {

class InputRouter;

class PageView : public QWidget {
 public:
  PageView(form::Form& form, InputRouter& router, QWidget* parent);
  ~PageView() override;

  void setScale(const PageScale& scale);
  const PageScale& scale() const { return scale_; }
  // Shows the engine's state: every view, then the engine's focus (when
  // `focus`, the window being the engine's active one).
  void sync(bool focus);
  ObjectView* viewShowing(const form::FormObject& object) const;
  // The form is going: no widget reads it any more.
  void detach();

 private:
  form::Form& form_;
  std::vector<std::unique_ptr<ObjectView>> views_;
  PageScale scale_;
  const form::FormObject* focused_ = nullptr;  // the engine's focus as last shown
  QFont baseFont_;
};

}  // namespace almanor::desktop
