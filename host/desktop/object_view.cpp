#include "host/desktop/object_view.h"

#include <QPalette>

namespace almanor::desktop {

QString toQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string fromQt(const QString& text) {
  return text.toUtf8().toStdString();
}

ObjectView::ObjectView(form::FormObject& object, QWidget* widget)
    : object_(object), widget_(widget) {
  widget_->setObjectName(toQt(object.name()));
}

void ObjectView::place(const PageScale& scale) {
  widget_->setGeometry(scale.rect(object_.rect()));
}

void ObjectView::sync() {
  if (widget_->isVisibleTo(widget_->parentWidget()) != object_.visible())
    widget_->setVisible(object_.visible());
  applyColor(widget_, object_.color());
  // The status line's hint is the tooltip too.
  if (const QString hint = toQt(object_.hint()); widget_->toolTip() != hint)
    widget_->setToolTip(hint);
}

void ObjectView::takeFocus(const form::FormObject&) {
  if (!widget_->hasFocus()) widget_->setFocus(Qt::OtherFocusReason);
}

QColor readableOn(const QColor& back) {
  // Relative luminance with the sRGB weights: dark text on a light colour.
  const double luminance = 0.2126 * back.redF() + 0.7152 * back.greenF() + 0.0722 * back.blueF();
  return luminance > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

void ObjectView::applyColor(QWidget* widget, std::optional<form::Color> color) {
  if (!color) return;
  const QPalette::ColorRole role = widget->backgroundRole();
  const QColor wanted(static_cast<QRgb>(color->rgb));
  const QColor text = readableOn(wanted);
  if (widget->autoFillBackground() && widget->palette().color(role) == wanted &&
      widget->palette().color(QPalette::Base) == wanted &&
      widget->palette().color(QPalette::Text) == text)
    return;
  // The colour is the design's whatever the desktop's theme: the text on it
  // is chosen to be read there.
  QPalette palette = widget->palette();
  palette.setColor(role, wanted);
  palette.setColor(QPalette::Base, wanted);
  for (const QPalette::ColorRole written :
       {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
    palette.setColor(written, text);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace almanor::desktop
