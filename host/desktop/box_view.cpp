/*
 * Gives a box, group or picture its widget when it is built, and on each placement fits a
 * picture's icon to the label's new size.
 */
#include "host/desktop/box_view.h"

#include <QLabel>

#include "host/desktop/icons.h"
#include "host/desktop/input_filter.h"

namespace almanor::desktop {

// A QLabel is a QFrame too, so one frame_ pointer holds for either widget, and place() casts it
// back after checking the kind.
BoxView::BoxView(form::FormObject& object, QWidget* parent, InputRouter& router)
    : ObjectView(object, object.kind() == form::ObjectKind::Picture ? new QLabel(parent)
                                                                    : new QFrame(parent)),
      frame_(static_cast<QFrame*>(widget())) {
  if (object.kind() == form::ObjectKind::Box) frame_->setFrameStyle(QFrame::Box | QFrame::Plain);
  new InputFilter(frame_, object, router, KeyContext::Grid,
                  InputFilter::Clicks | InputFilter::Hover);
}

void BoxView::place(const PageScale& scale) {
  ObjectView::place(scale);
  if (object().kind() != form::ObjectKind::Picture) return;
  auto* label = static_cast<QLabel*>(frame_);
  label->setAlignment(Qt::AlignCenter);
  label->setPixmap(iconNamed(object().icon()).pixmap(label->size()));
}

}  // namespace almanor::desktop
