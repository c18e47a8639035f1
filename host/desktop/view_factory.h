#pragma once
// Makes the widgets of an object and everything inside it, one view per
// object, each under the widget of its container.

#include <memory>
#include <vector>

#include "host/desktop/object_view.h"

namespace almanor::desktop {

class InputRouter;

void makeViews(form::FormObject& container, QWidget* parent, InputRouter& router,
               std::vector<std::unique_ptr<ObjectView>>& views);

}  // namespace almanor::desktop
