/*
 * Walks a tree of form objects and appends a view for each object that gets one to a flat list.
 * viewOf picks the view class by kind, and makeViews goes on into the new widget, except for kinds
 * that show their children themselves. A container is appended before its contents, and
 * PageView::viewShowing relies on that order when it searches from the end for the innermost view.
 */
#include "host/desktop/view_factory.h"

#include "host/desktop/box_view.h"
#include "host/desktop/button_view.h"
#include "host/desktop/drop_down_field_view.h"
#include "host/desktop/frame_view.h"
#include "host/desktop/line_field_view.h"
#include "host/desktop/memo_field_view.h"
#include "host/desktop/radio_view.h"
#include "host/desktop/text_view.h"

namespace almanor::desktop {
namespace {

using form::ObjectKind;

std::unique_ptr<ObjectView> viewOf(form::FormObject& object, QWidget* parent, InputRouter& router) {
  switch (object.kind()) {
    case ObjectKind::Field:
      // Memo is tested first, so a memo field that also has the DropDown flag becomes a
      // MemoFieldView.
      if (object.isMemo()) return std::make_unique<MemoFieldView>(object, parent, router);
      if (object.flags() & form::DropDown)
        return std::make_unique<DropDownFieldView>(object, parent, router);
      return std::make_unique<LineFieldView>(object, parent, router);
    case ObjectKind::TableFrame:
      return std::make_unique<FrameView>(object, parent, router);
    case ObjectKind::Button:
      return std::make_unique<ButtonView>(object, parent, router);
    case ObjectKind::Radio:
      return std::make_unique<RadioView>(object, parent, router);
    case ObjectKind::Text:
    case ObjectKind::Label:
      return std::make_unique<TextView>(object, parent, router);
    case ObjectKind::Group:
    case ObjectKind::Box:
    case ObjectKind::Picture:
      return std::make_unique<BoxView>(object, parent, router);
    // Parts of the objects above; their views show them.
    case ObjectKind::Page:
    case ObjectKind::EditRegion:
    case ObjectKind::List:
    case ObjectKind::Record:
    case ObjectKind::RadioOption:
      return nullptr;
  }
  return nullptr;
}

// Objects whose children are theirs to show.
bool showsItsChildren(ObjectKind kind) {
  // makeViews does not go into these kinds, so their own views have to show whatever lies inside.
  return kind == ObjectKind::Field || kind == ObjectKind::TableFrame || kind == ObjectKind::Radio;
}

}  // namespace

void makeViews(form::FormObject& container, QWidget* parent, InputRouter& router,
               std::vector<std::unique_ptr<ObjectView>>& views) {
  for (const auto& child : container.children()) {
    auto view = viewOf(*child, parent, router);
    // A child without a view is passed over together with everything inside it.
    if (!view) continue;
    // Fetched before the view is moved into the list, since the recursion below still needs the
    // widget as parent.
    QWidget* widget = view->widget();
    // What lies on a button's face is part of the button.
    if (container.kind() == ObjectKind::Button)
      widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    views.push_back(std::move(view));
    if (!showsItsChildren(child->kind())) makeViews(*child, widget, router, views);
  }
}

}  // namespace almanor::desktop
