#pragma once
// The Window menu's arrangements of the shown windows on the screen:
// cascade (overlapping, each a step down and right), tile (side by side in
// a grid) and arrange icons (the minimised windows in a row at the bottom).

#include <QWidget>
#include <vector>

#include "host/form/user_interface.h"

namespace almanor::desktop {

void arrangeWindows(const std::vector<QWidget*>& windows, form::Arrangement arrangement);

}  // namespace almanor::desktop
