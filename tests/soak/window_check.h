#pragma once
// What the windows show against what the tables hold: every list of the
// main window shows its table row by row, and a companion stands on the
// record its list follows.

#include <string>
#include <vector>

#include "forms/alm/tables/data_check.h"

namespace almanor::form { class Engine; }
namespace almanor::table { class TableSpace; }

namespace almanor::soak {

// `gesture`: the words of the line that ran last; the companion's record is
// checked after a click or a record key in one of the main window's lists.
std::vector<tables::Finding> checkWindows(form::Engine& engine, table::TableSpace& tables,
                                          const std::vector<std::string>& gesture);

}  // namespace almanor::soak
