#pragma once
// Text as the system keeps it: UTF-8. Sizes of text fields count characters
// (code points), never bytes, wherever they are checked.

#include <cstddef>
#include <string>
#include <string_view>

namespace almanor {

// Whether the text is well-formed UTF-8: no stray or missing continuation
// bytes, no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

// Number of characters (UTF-8 code points) of a well-formed text.
std::size_t characterCount(std::string_view text);

// Takes the last character (all of its bytes) off the text, if any.
void dropLastCharacter(std::string& text);

}  // namespace almanor
