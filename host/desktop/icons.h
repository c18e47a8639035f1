#pragma once
// The icons of buttons and pictures by the name a form gives them
// ("calendar", "today" ...): the desktop theme's icon where there is one,
// else our own drawing bundled with the program.

#include <QIcon>
#include <string_view>

namespace almanor::desktop {

QIcon iconNamed(std::string_view name);

}  // namespace almanor::desktop
