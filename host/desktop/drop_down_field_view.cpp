/*
 * Ties an editable combo box to one field. The user's typing and picks go out through the router,
 * while each sync writes the field's display text back into the line edit. The popup's items are
 * computed afresh whenever it opens.
 */
#include "host/desktop/drop_down_field_view.h"

#include <QLineEdit>

#include "host/desktop/input_router.h"
#include "host/desktop/line_field_view.h"

namespace almanor::desktop {

DropDownFieldView::DropDownFieldView(form::FormObject& field, QWidget* parent, InputRouter& router)
    : FieldView(field, area(field, parent, new DropDownBox([this] { return items(); })), router,
                KeyContext::LineText),
      box_(static_cast<DropDownBox*>(editor())) {
  box_->setInsertPolicy(QComboBox::NoInsert);
  filter().watchAlso(box_->lineEdit());
  // textEdited fires for the user's edits but not for setText, so text written by a sync is not
  // sent back as typing.
  QObject::connect(box_->lineEdit(), &QLineEdit::textEdited, box_,
                   [this](const QString& text) { this->router().type(object(), fromQt(text)); });
  QObject::connect(box_, &QComboBox::activated, box_, [this](int index) {
    this->router().choose(list(), fromQt(box_->itemText(index)));
  });
}

// Falls back to the field itself when it has no List child.
form::FormObject& DropDownFieldView::list() const {
  for (const auto& child : object().children())
    if (child->kind() == form::ObjectKind::List) return *child;
  return object();
}

QStringList DropDownFieldView::items() const {
  QStringList texts;
  // With the router detached the popup is simply empty, and the list object is not read.
  if (!router().attached()) return texts;
  for (const Value& item : list().items()) texts << toQt(formatValue(item, object().format()));
  return texts;
}

void DropDownFieldView::setTyping(bool typing) {
  box_->lineEdit()->setReadOnly(!typing);
}

void DropDownFieldView::selectText() {
  box_->lineEdit()->selectAll();
}

void DropDownFieldView::syncEditor() {
  showText(box_->lineEdit(), toQt(object().displayText()));
}

}  // namespace almanor::desktop
