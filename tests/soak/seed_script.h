#pragma once
// The lines every soak run starts with: the planner, and a few
// appointments, to-do items and cards entered through the real forms, so
// that a run written out replays on an empty data folder.

#include <string>
#include <vector>

namespace almanor::soak {

// With `empty`, only the planner: every table starts empty.
std::vector<std::string> seedScript(bool empty);

}  // namespace almanor::soak
