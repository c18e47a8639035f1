#pragma once
// Bounds how deep markup nests before an HTML parser sees it: an HTML5
// parser's work grows with the depth at every tag, so thousands of nested
// tags would take minutes. The estimate never sees fewer open elements than
// a parser would.

#include <cstddef>
#include <string>
#include <string_view>

namespace almanor {

// `html` with every start tag that lies more than `limit` open elements deep
// left out, together with its end tag; text stays where it was. An element
// counts as open until an end tag of its name follows it directly on the
// stack (or, for paragraphs and list items, a start tag of its name), so
// most elements a parser would close implicitly count as well.
std::string boundNesting(std::string_view html, std::size_t limit);

}  // namespace almanor
