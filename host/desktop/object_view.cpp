#include "host/desktop/object_view.h"

#include <QPalette>

namespace almanor::desktop {

QString toQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string fromQt(const QString& text) { return text.toUtf8().toStdString(); }

ObjectView::ObjectView(form::FormObject& object, QWidget* widget) : object_(object), widget_(widget) {
  widget_->setObjectName(toQt(object.name()));
}

void ObjectView::place(const PageScale& scale) { widget_->setGeometry(scale.rect(object_.rect())); }

void ObjectView::sync() {
  if (widget_->isVisibleTo(widget_->parentWidget()) != object_.visible()) widget_->setVisible(object_.visible());
  applyColor(widget_, object_.color());
  // The status line's hint is the tooltip too.
  if (const QString hint = toQt(object_.hint()); widget_->toolTip() != hint) widget_->setToolTip(hint);
}

void ObjectView::takeFocus(const form::FormObject&) {
  if (!widget_->hasFocus()) widget_->setFocus(Qt::OtherFocusReason);
}

void ObjectView::applyColor(QWidget* widget, std::optional<form::Color> color) {
  if (!color) return;
  const QPalette::ColorRole role = widget->backgroundRole();
  const QColor wanted(static_cast<QRgb>(color->rgb));
  if (widget->autoFillBackground() && widget->palette().color(role) == wanted &&
      widget->palette().color(QPalette::Base) == wanted)
    return;
  QPalette palette = widget->palette();
  palette.setColor(role, wanted);
  palette.setColor(QPalette::Base, wanted);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace almanor::desktop
