#pragma once
// Text set into HTML or XML markup: `&`, `<` and `>` as entities, and `"`
// too where the text stands in a quoted attribute value.

#include <string>
#include <string_view>

namespace almanor {

enum class MarkupPlace { Content, Attribute };

void appendMarkupEscaped(std::string& out, std::string_view text, MarkupPlace place);
std::string markupEscaped(std::string_view text, MarkupPlace place = MarkupPlace::Content);

}  // namespace almanor
