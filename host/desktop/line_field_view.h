#pragma once
// A one-line field: what the engine shows, the user's typing handed back
// as it is typed. Read-only and calculated fields show their value only.

#include <QLineEdit>

#include "host/desktop/field_view.h"

namespace almanor::desktop {

class LineFieldView : public FieldView {
 public:
  LineFieldView(form::FormObject& field, QWidget* parent, InputRouter& router);

 protected:
  void syncEditor() override;
  void setTyping(bool typing) override { edit_->setReadOnly(!typing); }
  void selectText() override { edit_->selectAll(); }

 private:
  QLineEdit* edit_;
};

// Sets a line edit's text without disturbing the user's cursor when the
// text is the same.
void showText(QLineEdit* edit, const QString& text);

}  // namespace almanor::desktop
