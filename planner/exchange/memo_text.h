#pragma once
// Memos between the system's HTML and the plain text of other programs.

#include <string>
#include <string_view>

#include "host/core/value.h"

namespace almanor::exchange {

// Whether a stored memo is HTML (else it is plain text, shown as it is).
bool isHtmlMemo(std::string_view memo);

// The memo's text without its formatting: a line break for each paragraph,
// list item or <br>, entities decoded. Plain text comes back as it is.
std::string memoPlainText(std::string_view memo);

// The memo a file brings, through the memo gate (sanitizeMemoHtml): its
// HTML when that holds the plain text (spacing aside) or there is no plain
// text, else the plain text, which a program that keeps the HTML without
// knowing it may have changed alone. Blank when both are empty.
Value memoFromExchange(std::string_view plain, std::string_view html);

}  // namespace almanor::exchange
