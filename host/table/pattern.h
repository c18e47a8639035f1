#pragma once
// Matching of search patterns: ".." stands for any run of characters
// (also none); everything else matches itself, ASCII letters without
// regard to case. The whole text must match.

#include <string_view>

namespace almanor::table {

bool matchesPattern(std::string_view text, std::string_view pattern);

}  // namespace almanor::table
