#pragma once
// A field: its editor widget (a line edit, a drop-down combo box or a rich
// text memo) and, for a labelled field, its label with the editor in the
// edit region beside it. The kinds of editor differ only in how they show
// the engine's value and hand the user's typing back. An editor takes
// typing only while the engine would take it (a bound field in edit mode):
// else it is drawn read-only and each key goes to the engine as a key.

#include <QLabel>

#include "host/desktop/input_filter.h"
#include "host/desktop/object_view.h"

namespace almanor::desktop {

class InputRouter;

class FieldView : public ObjectView {
 public:
  void place(const PageScale& scale) override;
  void sync() override;
  bool shows(const form::FormObject& object) const override;
  void takeFocus(const form::FormObject& focus) override;
  void focusEntered() override { selectText(); }

 protected:
  // The outer widget and the editor in it (the same for a plain field).
  struct Area {
    QWidget* outer;
    QWidget* editor;
  };
  // Places the kind's new `editor` under `parent`, inside a labelled
  // field's area where the field has label and edit region.
  static Area area(const form::FormObject& field, QWidget* parent, QWidget* editor);
  FieldView(form::FormObject& field, Area area, InputRouter& router, KeyContext context);
  QWidget* editor() const { return editor_; }
  InputRouter& router() const { return router_; }
  InputFilter& filter() const { return *filter_; }
  // Shows the engine's text in the editor.
  virtual void syncEditor() = 0;
  // Lets the user type into the editor, or shows it read-only, without a caret.
  virtual void setTyping(bool typing) = 0;
  // Selects the editor's text, so that typing replaces it.
  virtual void selectText() {}

 private:
  void syncTyping();

  InputRouter& router_;
  form::FormObject* region_ = nullptr;  // the edit region, if labelled
  form::FormObject* labelObject_ = nullptr;
  QLabel* label_ = nullptr;
  QWidget* editor_ = nullptr;
  InputFilter* filter_ = nullptr;
  KeyContext context_;
  std::optional<bool> typing_;
};

}  // namespace almanor::desktop
