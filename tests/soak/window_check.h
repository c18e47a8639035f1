#pragma once
// What the windows show against what the tables hold: every list of the
// main window shows its table row by row, and a companion stands on the
// record its list follows.

#include <string>
#include <vector>

#include "planner/tables/data_check.h"

namespace almanor::form {
class Engine;
}
namespace almanor::table {
class TableSpace;
}

namespace almanor::soak {

// The gesture that ran last: its words (none when it could not run) and
// whether it brought up a box.
struct LastGesture {
  std::vector<std::string> words;
  bool boxShown = false;
};

// After a click or a record key in one of the main window's lists, the
// companion's record is checked too; after a push of a window's Close
// button that brought up no box, that the window went; that no window is
// left open hidden when none is shown; and that the focus of the window in
// front is on an object that is shown.
// `tables`: the data folder through tables of the checks' own.
std::vector<tables::Finding> checkWindows(form::Engine& engine, table::TableSpace& tables,
                                          const LastGesture& gesture);

}  // namespace almanor::soak
