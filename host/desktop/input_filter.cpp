#include "host/desktop/input_filter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "host/desktop/input_router.h"
#include "host/desktop/object_view.h"

namespace almanor::desktop {

InputFilter::InputFilter(QWidget* widget, form::FormObject& object, InputRouter& router,
                         KeyContext context, unsigned watch)
    : QObject(widget), object_(object), router_(router), context_(context), watch_(watch) {
  widget->installEventFilter(this);
}

void InputFilter::watchAlso(QWidget* part) {
  part->installEventFilter(this);
}

bool InputFilter::eventFilter(QObject*, QEvent* event) {
  if (!router_.attached()) return false;
  switch (event->type()) {
    // Qt delivers the second press of a double click as the double click
    // alone: for the engine it is one more click.
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonPress:
      if (!(watch_ & Clicks) || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
      // The widget sees the press only when the engine put the focus here.
      return !router_.click(object_);
    case QEvent::KeyPress:
      return (watch_ & Keys) && keyPress(event);
    case QEvent::ShortcutOverride: {
      // Keys the engine takes must reach the widget, not a menu shortcut.
      auto* key = static_cast<QKeyEvent*>(event);
      if ((watch_ & Keys) && mappedKey(*key, context_)) event->accept();
      return false;
    }
    case QEvent::Enter:
      if (watch_ & Hover) router_.hover(object_);
      return false;
    case QEvent::Leave:
      if (watch_ & Hover) router_.unhover(object_);
      return false;
    default:
      return false;
  }
}

bool InputFilter::keyPress(QEvent* event) {
  auto* key = static_cast<QKeyEvent*>(event);
  if (const auto name = mappedKey(*key, context_)) {
    router_.key(object_, *name);
    return true;
  }
  if (context_ != KeyContext::Grid) return false;
  const QString text = key->text();
  if (text.isEmpty() || !text.at(0).isPrint()) return false;
  router_.key(object_, fromQt(text));
  return true;
}

}  // namespace almanor::desktop
