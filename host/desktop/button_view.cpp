#include "host/desktop/button_view.h"

#include "host/desktop/icons.h"
#include "host/desktop/input_filter.h"
#include "host/desktop/input_router.h"

namespace almanor::desktop {

ButtonView::ButtonView(form::FormObject& button, QWidget* parent, InputRouter& router)
    : ObjectView(button, new IconButton(parent)), button_(static_cast<IconButton*>(widget())) {
  button_->setIcon(iconNamed(button.icon()));
  button_->setFocusPolicy(Qt::NoFocus);
  button_->setAutoRaise(false);
  new InputFilter(button_, button, router, KeyContext::Grid,
                  InputFilter::Keys | InputFilter::Hover);
  QObject::connect(button_, &QToolButton::clicked, button_,
                   [this, &router] { router.click(object()); });
}

void ButtonView::place(const PageScale& scale) {
  ObjectView::place(scale);
  // The icon takes the face above the highest text on it.
  int top = button_->height();
  bool texts = false;
  for (const auto& child : object().children()) {
    if (child->kind() != form::ObjectKind::Text || !child->visible()) continue;
    texts = true;
    top = std::min(top, scale.y(child->rect().y));
  }
  const int margin = std::max(2, scale.px(45));
  const QRect face = button_->rect().adjusted(margin, margin, -margin, -margin);
  button_->setIconArea(
      texts && top > 2 * margin ? QRect(face.x(), face.y(), face.width(), top - 2 * margin) : face);
  // A button showing its own caption puts the icon above it.
  const int captionHeight = button_->fontMetrics().height();
  const int side = std::max(8, std::min(face.width(), face.height() - captionHeight));
  button_->setIconSize(QSize(side, side));
}

void ButtonView::sync() {
  ObjectView::sync();
  // The caption: the button's own text when it has no text objects; else
  // theirs, for readers of the button (the text objects show it).
  QString text;
  bool texts = false;
  for (const auto& child : object().children()) {
    if (child->kind() != form::ObjectKind::Text) continue;
    texts = true;
    text += toQt(child->text());
  }
  if (!texts) text = toQt(object().text());
  button_->setCaptionFace(!texts && !text.isEmpty());
  button_->setToolButtonStyle(button_->icon().isNull() ? Qt::ToolButtonTextOnly
                                                       : Qt::ToolButtonTextUnderIcon);
  if (button_->text() != text) button_->setText(text);
}

}  // namespace almanor::desktop
