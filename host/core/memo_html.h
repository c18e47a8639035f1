#pragma once
// A formatted memo is HTML. Before a memo is stored, shown or laid out it
// passes sanitizeMemoHtml, which keeps the formatting the memo editor writes
// itself (paragraphs, line breaks, bold, italic, underline, lists, fonts,
// sizes, colours) and nothing else: no pictures, links, tables, scripts or
// style sheets, so no memo reads a file or reaches the network, and no
// memo nests deeper than a few levels. The text of every dropped element is
// kept; only script and style contents go.

#include <string>
#include <string_view>

namespace almanor {

// The memo reduced to its kept formatting. Clean text keeps its meaning,
// text without a '<' comes back as it is, and the result passes through
// unchanged a second time. Any other result starts with a tag, so that Qt
// reads it as HTML; plain text holding a '<' becomes one paragraph that
// keeps its spaces and line breaks.
std::string sanitizeMemoHtml(std::string_view html);

}  // namespace almanor
