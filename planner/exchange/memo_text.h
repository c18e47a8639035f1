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

// The memo a file brings: its HTML when it has any, else its plain text,
// either through the memo gate (sanitizeMemoHtml); blank when both are empty.
Value memoFromExchange(std::string_view plain, std::string_view html);

}  // namespace almanor::exchange
