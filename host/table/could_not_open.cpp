/*
 * Upper-cases the name byte by byte.
 */
#include "host/table/could_not_open.h"

#include <algorithm>
#include <cctype>

namespace almanor::table {

std::string couldNotOpen(std::string_view file) {
  std::string text(file);
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return "Could not open file " + text;
}

}  // namespace almanor::table
