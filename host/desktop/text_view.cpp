/*
 * Shows an object's text in a label and fits the font to the label's place. Both place and sync
 * lead to fitFont, because the fit depends on the size as well as on the text; sync skips it when
 * the text is unchanged.
 */
#include "host/desktop/text_view.h"

#include <QFontMetrics>

#include "host/desktop/input_filter.h"

namespace almanor::desktop {

namespace {
// Texts on a button are centred on its face.
bool insideButton(const form::FormObject& object) {
  return object.container() && object.container()->kind() == form::ObjectKind::Button;
}
}  // namespace

TextView::TextView(form::FormObject& object, QWidget* parent, InputRouter& router)
    : ObjectView(object, new QLabel(parent)), label_(static_cast<QLabel*>(widget())) {
  label_->setWordWrap(false);
  // Text on a button gets no input filter of its own.
  if (insideButton(object)) {
    label_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  } else {
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    new InputFilter(label_, object, router, KeyContext::Grid,
                    InputFilter::Clicks | InputFilter::Hover);
  }
}

void TextView::place(const PageScale& scale) {
  ObjectView::place(scale);
  fitFont();
}

void TextView::sync() {
  ObjectView::sync();
  const QString text = toQt(object().text());
  if (label_->text() == text) return;
  label_->setText(text);
  fitFont();
}

void TextView::fitFont() {
  constexpr double kSmallest = 0.7;
  // Starts from the parent's font, not the label's own, so a shrunken font is not shrunk again and
  // a shorter text gets its full size back.
  QFont font = label_->parentWidget()->font();
  const QFontMetrics metrics(font);
  // A place of two lines or more wraps its text; a one-line place shrinks it.
  const bool wrap = label_->height() >= 2 * metrics.lineSpacing();
  label_->setWordWrap(wrap);
  const int width = label_->width();
  const int needed = metrics.horizontalAdvance(label_->text());
  if (!wrap && needed > width && width > 0 && font.pointSizeF() > 0) {
    // A text needing 200 pixels in a place of 150 gets 0.75 of the size; one needing 300 would get
    // 0.5 but stops at 0.7 and stays too wide.
    const double shrink = std::max(kSmallest, static_cast<double>(width) / needed);
    font.setPointSizeF(font.pointSizeF() * shrink);
  }
  if (label_->font() != font) label_->setFont(font);
}

}  // namespace almanor::desktop
