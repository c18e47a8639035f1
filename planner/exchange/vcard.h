#pragma once
// A vCard as the reader gives it and the writer takes it: its version and
// its properties in order, values still escaped as written.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "planner/exchange/content_line.h"

namespace almanor::exchange {

struct VCard {
  std::string version = "4.0";          // "3.0" or "4.0"
  std::vector<ContentLine> properties;  // BEGIN, END and VERSION left out
  std::size_t line = 0;                 // the BEGIN line, from 1; 0 for a card made here

  // The first property of the name, or null.
  const ContentLine* first(std::string_view name) const;
  // Every property of the name, in order.
  std::vector<const ContentLine*> all(std::string_view name) const;
  // A property of the name whose value is `value` as written.
  void add(std::string name, std::string value, std::vector<Parameter> parameters = {});
};

}  // namespace almanor::exchange
