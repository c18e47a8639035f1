#pragma once
// The attribute values a sanitized memo keeps: style declarations and
// values that can describe only fonts, colours, spacing and alignment, never
// load anything (no url(), no functions but rgb() and rgba(), no escapes).

#include <string>
#include <string_view>

namespace almanor {

// The declarations of a style attribute that the memo editor writes, each
// as " name:value;"; "" when none is kept.
std::string keptStyle(std::string_view style);

// Whether `value` is a plain value of a kept declaration or attribute: a
// word, a number with its unit, a quoted font name, a colour.
bool isPlainValue(std::string_view value);

}  // namespace almanor
