#pragma once
// A field with a drop-down list: an editable combo box whose items are the
// list's items in the field's display format. Choosing an item is the
// engine's choose gesture; typing is as in a one-line field.

#include "host/desktop/drop_down_box.h"
#include "host/desktop/field_view.h"

namespace almanor::desktop {

class DropDownFieldView : public FieldView {
 public:
  DropDownFieldView(form::FormObject& field, QWidget* parent, InputRouter& router);

 protected:
  void syncEditor() override;
  void setTyping(bool typing) override;
  void selectText() override;

 private:
  QStringList items() const;
  form::FormObject& list() const;

  DropDownBox* box_;
};

}  // namespace almanor::desktop
