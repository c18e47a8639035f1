#pragma once
// Splits one line of a script into its words. Words are separated by blanks;
// a double-quoted piece keeps its blanks and may be empty ("" is a word of
// its own), and inside quotes \" stands for a quote and \\ for a backslash.
// A # outside quotes starts a comment that runs to the end of the line.

#include <string>
#include <string_view>
#include <vector>

#include "host/core/result.h"

namespace almanor::script {

// The words of the line; an empty list for a blank or comment line. A quote
// left open is an error.
Result<std::vector<std::string>> tokenizeLine(std::string_view line);

}  // namespace almanor::script
