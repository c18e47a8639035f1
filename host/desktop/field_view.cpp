#include "host/desktop/field_view.h"

namespace almanor::desktop {
namespace {

form::FormObject* childOfKind(const form::FormObject& field, form::ObjectKind kind) {
  for (const auto& child : field.children())
    if (child->kind() == kind) return child.get();
  return nullptr;
}

bool labelled(const form::FormObject& field) {
  return childOfKind(field, form::ObjectKind::EditRegion) || childOfKind(field, form::ObjectKind::Label);
}

}  // namespace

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
    : ObjectView(field, area.outer), router_(router), editor_(area.editor) {
  region_ = childOfKind(field, form::ObjectKind::EditRegion);
  labelObject_ = childOfKind(field, form::ObjectKind::Label);
  if (labelObject_) {
    label_ = new QLabel(widget());
    label_->setObjectName(toQt(labelObject_->name()));
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  if (region_) editor_->setObjectName(toQt(region_->name()));
  const bool plain = editor_ == widget();
  filter_ = new InputFilter(editor_, field, router_, writable() ? context : KeyContext::Grid,
                            plain ? InputFilter::All : InputFilter::Clicks | InputFilter::Keys);
  if (plain) return;
  new InputFilter(widget(), field, router_, KeyContext::Grid, InputFilter::Hover);
  if (label_) new InputFilter(label_, field, router_, KeyContext::Grid, InputFilter::Clicks);
}

bool FieldView::writable() const { return !object().readOnly() && !object().isCalculated(); }

void FieldView::place(const PageScale& scale) {
  ObjectView::place(scale);
  if (editor_ == widget()) return;
  if (labelObject_) label_->setGeometry(scale.rect(labelObject_->rect()));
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
    if (editor_->isVisibleTo(widget()) != region_->visible()) editor_->setVisible(region_->visible());
  }
  syncEditor();
}

bool FieldView::shows(const form::FormObject& object) const {
  return &object == &this->object() || &object == region_ || &object == labelObject_;
}

void FieldView::takeFocus(const form::FormObject&) {
  if (!editor_->hasFocus()) editor_->setFocus(Qt::OtherFocusReason);
}

}  // namespace almanor::desktop
