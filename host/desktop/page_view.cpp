#include "host/desktop/page_view.h"

#include "host/desktop/view_factory.h"
#include "host/form/form.h"

namespace almanor::desktop {

namespace {
// The texts of the designs are laid out for this size at 1:1.
constexpr double kDesignPointSize = 7.5;
}  // namespace

PageView::PageView(form::Form& form, InputRouter& router, QWidget* parent)
    : QWidget(parent), form_(form), baseFont_(font()) {
  setObjectName(QStringLiteral("Page"));
  setAutoFillBackground(true);
  makeViews(form.page(), this, router, views_);
  // A text may reach into the object below it (the main window's day names
  // into the day numbers): texts are drawn in front, as the user reads them.
  for (const auto& view : views_) {
    const form::ObjectKind kind = view->object().kind();
    if (kind == form::ObjectKind::Text || kind == form::ObjectKind::Label) view->widget()->raise();
  }
}

PageView::~PageView() {
  // The widgets go first, while the views their signals reach still live.
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete child;
}

void PageView::setScale(const PageScale& scale) {
  scale_ = scale;
  QFont f = baseFont_;
  f.setPointSizeF(kDesignPointSize * scale.fit());
  setFont(f);
  setFixedSize(scale.size(form_.pageSize()));
  for (const auto& view : views_) view->place(scale);
}

void PageView::sync(bool focus) {
  for (const auto& view : views_) view->sync();
  // The focus enters an object when the engine moves it there, and when
  // the window comes to the front with it there.
  const form::FormObject* target = focus ? form_.focus() : nullptr;
  ObjectView* view = target ? viewShowing(*target) : nullptr;
  if (view) view->takeFocus(*target);
  if (view && target != focused_) view->focusEntered();
  focused_ = target;
}

void PageView::detach() {
  for (const auto& view : views_) view->detach();
}

ObjectView* PageView::viewShowing(const form::FormObject& object) const {
  // The innermost view that shows it: later views lie inside earlier ones.
  for (auto it = views_.rbegin(); it != views_.rend(); ++it)
    if ((*it)->shows(object)) return it->get();
  return nullptr;
}

}  // namespace almanor::desktop
