/*
 * Builds the widgets of a field in one of two layouts and keeps them matched to the form objects.
 * In a plain field the editor is itself the outer widget; in a labelled one an outer widget holds
 * the editor and any label. Code here tells the two apart by comparing the editor with the outer
 * widget. Each sync updates label, region and typing state first, then lets the subclass show the
 * text.
 */
#include "host/desktop/field_view.h"

#include "host/form/field_input.h"
#include "host/form/form.h"

namespace almanor::desktop {
namespace {

form::FormObject* childOfKind(const form::FormObject& field, form::ObjectKind kind) {
  for (const auto& child : field.children())
    if (child->kind() == kind) return child.get();
  return nullptr;
}

bool labelled(const form::FormObject& field) {
  return childOfKind(field, form::ObjectKind::EditRegion) ||
         childOfKind(field, form::ObjectKind::Label);
}

}  // namespace

// Static because it runs before the base class is constructed, which needs the outer widget. A
// label or an edit region alone is enough for the nested layout.
FieldView::Area FieldView::area(const form::FormObject& field, QWidget* parent, QWidget* editor) {
  if (!labelled(field)) {
    editor->setParent(parent);
    return {editor, editor};
  }
  auto* outer = new QWidget(parent);
  editor->setParent(outer);
  return {outer, editor};
}

FieldView::FieldView(form::FormObject& field, Area area, InputRouter& router, KeyContext context)
    : ObjectView(field, area.outer), router_(router), editor_(area.editor), context_(context) {
  region_ = childOfKind(field, form::ObjectKind::EditRegion);
  labelObject_ = childOfKind(field, form::ObjectKind::Label);
  if (labelObject_) {
    label_ = new QLabel(widget());
    label_->setObjectName(toQt(labelObject_->name()));
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  if (region_) editor_->setObjectName(toQt(region_->name()));
  const bool plain = editor_ == widget();
  // A plain editor takes every kind of input in one filter. In the nested layout the editor
  // handles clicks and keys, the outer widget hover, and the label clicks.
  filter_ = new InputFilter(editor_, field, router_, KeyContext::Grid,
                            plain ? InputFilter::All : InputFilter::Clicks | InputFilter::Keys);
  if (plain) return;
  new InputFilter(widget(), field, router_, KeyContext::Grid, InputFilter::Hover);
  if (label_) new InputFilter(label_, field, router_, KeyContext::Grid, InputFilter::Clicks);
}

void FieldView::place(const PageScale& scale) {
  ObjectView::place(scale);
  if (editor_ == widget()) return;
  if (labelObject_) label_->setGeometry(scale.rect(labelObject_->rect()));
  // A field with a label but no edit region lets the editor fill the whole outer widget, starting
  // at its own origin.
  const QRect whole(QPoint(0, 0), widget()->size());
  editor_->setGeometry(region_ ? scale.rect(region_->rect()) : whole);
}

void FieldView::sync() {
  ObjectView::sync();
  if (labelObject_) {
    const QString text = toQt(labelObject_->text());
    if (label_->text() != text) label_->setText(text);
    label_->setVisible(labelObject_->visible());
  }
  if (region_) {
    applyColor(editor_, region_->color());
    // isVisibleTo ignores whether the outer widget is shown yet, so a hidden window does not look
    // like a hidden editor.
    if (editor_->isVisibleTo(widget()) != region_->visible())
      editor_->setVisible(region_->visible());
  }
  syncTyping();
  syncEditor();
}

void FieldView::syncTyping() {
  const bool typing = !form::FieldInput::typingRefusal(object());
  // typing_ starts empty, so the first sync always sets the mode and the filter's key context,
  // even when typing is refused.
  if (typing_ != typing) {
    typing_ = typing;
    setTyping(typing);
    filter_->setContext(typing ? context_ : KeyContext::Grid);
  }
  // A field without a colour of its own shows on the window's colour while
  // it takes no typing; a highlighted one (the planner's today) on the
  // highlight colour.
  const form::FormObject& shown = region_ ? *region_ : object();
  if (shown.color()) return;
  // Colours are read from the parent because the editor's own palette is overwritten below.
  // Highlight wins over typing: a highlighted field in edit mode gets Highlight, not Base.
  const QPalette& inherited = editor_->parentWidget()->palette();
  const bool lit = object().highlighted();
  const QColor back = inherited.color(lit      ? QPalette::Highlight
                                      : typing ? QPalette::Base
                                               : QPalette::Window);
  const QColor text = inherited.color(lit ? QPalette::HighlightedText : QPalette::Text);
  // Syncs come often, so the palette is set only when one of the two colours really changes.
  if (editor_->palette().color(QPalette::Base) == back &&
      editor_->palette().color(QPalette::Text) == text)
    return;
  QPalette palette = editor_->palette();
  palette.setColor(QPalette::Base, back);
  palette.setColor(QPalette::Text, text);
  editor_->setPalette(palette);
}

bool FieldView::shows(const form::FormObject& object) const {
  return &object == &this->object() || &object == region_ || &object == labelObject_;
}

void FieldView::takeFocus(const form::FormObject&) {
  if (!editor_->hasFocus()) editor_->setFocus(Qt::OtherFocusReason);
}

}  // namespace almanor::desktop
