/*
 * Shows the engine's text in a line edit and sends the whole text back at each edit by the user.
 * It listens to textEdited, which setText() does not emit, so a sync never returns as typing.
 */
#include "host/desktop/line_field_view.h"

#include "host/desktop/input_router.h"

namespace almanor::desktop {

void showText(QLineEdit* edit, const QString& text) {
  if (edit->text() == text) return;
  const int cursor = edit->cursorPosition();
  edit->setText(text);
  // setText() moves the cursor to the end, so the old place is restored, cut to the new length:
  // cursor 8 in a text now 5 long lands at 5.
  if (edit->hasFocus()) edit->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
}

LineFieldView::LineFieldView(form::FormObject& field, QWidget* parent, InputRouter& router)
    : FieldView(field, area(field, parent, new QLineEdit), router, KeyContext::LineText),
      edit_(static_cast<QLineEdit*>(editor())) {
  edit_->setFrame(true);
  QObject::connect(edit_, &QLineEdit::textEdited, edit_,
                   [this](const QString& text) { this->router().type(object(), fromQt(text)); });
}

void LineFieldView::syncEditor() {
  showText(edit_, toQt(object().displayText()));
}

}  // namespace almanor::desktop
