/*
 * Copies text character by character, replacing those that markup would read as its own.
 */
#include "host/core/markup_escape.h"

namespace almanor {

void appendMarkupEscaped(std::string& out, std::string_view text, MarkupPlace place) {
  for (const char c : text) {
    switch (c) {
      case '&':
        // Existing entities are not recognised: "&lt;" in the text becomes "&amp;lt;" and so shows
        // as typed.
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        if (place == MarkupPlace::Attribute) {
          out += "&quot;";
          break;
        }
        // In content a quote has no special meaning and is copied as it is.
        [[fallthrough]];
      default:
        out.push_back(c);
    }
  }
}

std::string markupEscaped(std::string_view text, MarkupPlace place) {
  std::string out;
  out.reserve(text.size());
  appendMarkupEscaped(out, text, place);
  return out;
}

}  // namespace almanor
