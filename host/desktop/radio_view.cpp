/*
 * Shows a radio object as a widget holding one button per option child and keeps the two in step.
 * The constructor pairs each option with its button, and place, sync and shows then walk those
 * pairs. A click is not stored here: it goes to the router, and sync later reads the object's
 * value and checks the button whose label matches it.
 */
#include "host/desktop/radio_view.h"

#include "host/desktop/input_filter.h"
#include "host/desktop/input_router.h"

namespace almanor::desktop {

RadioView::RadioView(form::FormObject& radio, QWidget* parent, InputRouter& router)
    : ObjectView(radio, new QWidget(parent)), group_(new QButtonGroup(widget())) {
  group_->setExclusive(true);
  new InputFilter(widget(), radio, router, KeyContext::Grid, InputFilter::Hover);
  for (const auto& child : radio.children()) {
    if (child->kind() != form::ObjectKind::RadioOption) continue;
    auto* button = new QRadioButton(widget());
    button->setObjectName(toQt(child->name()));
    button->setFocusPolicy(Qt::NoFocus);
    group_->addButton(button);
    form::FormObject* option = child.get();
    // The button is the connection's context, so the connection ends with the button. The lambda
    // still refers to the radio and the option, which must live as long as clicks can arrive.
    QObject::connect(button, &QRadioButton::clicked, button,
                     [&router, &radio, option] { router.choose(radio, option->text()); });
    options_.push_back({option, button});
  }
}

void RadioView::place(const PageScale& scale) {
  ObjectView::place(scale);
  for (const Option& o : options_) o.button->setGeometry(scale.rect(o.object->rect()));
}

void RadioView::sync() {
  ObjectView::sync();
  const std::string chosen = object().value().toText();
  for (const Option& o : options_) {
    const QString text = toQt(o.object->text());
    if (o.button->text() != text) o.button->setText(text);
    if (const QString hint = toQt(o.object->hint()); o.button->toolTip() != hint)
      o.button->setToolTip(hint);
    o.button->setVisible(o.object->visible());
    const bool checked = sameName(o.object->text(), chosen);
    if (o.button->isChecked() != checked) {
      // An exclusive group cannot uncheck its last button by itself.
      group_->setExclusive(false);
      // setChecked emits toggled but not clicked, so showing a value here does not send a choice
      // back to the router.
      o.button->setChecked(checked);
      group_->setExclusive(true);
    }
  }
}

bool RadioView::shows(const form::FormObject& object) const {
  if (&object == &this->object()) return true;
  for (const Option& o : options_)
    if (o.object == &object) return true;
  return false;
}

}  // namespace almanor::desktop
