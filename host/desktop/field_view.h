#pragma once
// A field: its editor widget (a line edit, a drop-down combo box or a rich
// text memo) and, for a labelled field, its label with the editor in the
// edit region beside it. The kinds of editor differ only in how they show
// the engine's value and hand the user's typing back.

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
  // Whether the user may type here: not read-only, not calculated.
  bool writable() const;
  // Shows the engine's text in the editor.
  virtual void syncEditor() = 0;

 private:
  InputRouter& router_;
  form::FormObject* region_ = nullptr;  // the edit region, if labelled
  form::FormObject* labelObject_ = nullptr;
  QLabel* label_ = nullptr;
  QWidget* editor_ = nullptr;
  InputFilter* filter_ = nullptr;
};

}  // namespace almanor::desktop
