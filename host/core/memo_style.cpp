/*
 * Reduces a style attribute to declarations whose property name is listed and whose value is built
 * from harmless-looking characters. keptStyle cuts the text at each ';', splits a piece at its
 * first ':', and passes the trimmed value to isPlainValue, which accepts either a run of plain
 * characters or an rgb()/rgba() call. A piece that fails any test is dropped whole and the loop
 * goes on with the next. The functions share no state but the constant list, and the helpers work
 * on views of the caller's text.
 */
#include "host/core/memo_style.h"

#include <algorithm>
#include <array>

namespace almanor {
namespace {

// What the memo editor writes on paragraphs, lists and runs of text.
constexpr std::array<std::string_view, 27> kProperties = {"font-family",
                                                          "font-size",
                                                          "font-weight",
                                                          "font-style",
                                                          "font-variant",
                                                          "text-decoration",
                                                          "text-transform",
                                                          "color",
                                                          "background-color",
                                                          "vertical-align",
                                                          "letter-spacing",
                                                          "word-spacing",
                                                          "margin-top",
                                                          "margin-bottom",
                                                          "margin-left",
                                                          "margin-right",
                                                          "text-indent",
                                                          "text-align",
                                                          "line-height",
                                                          "white-space",
                                                          "list-style-type",
                                                          "-qt-block-indent",
                                                          "-qt-paragraph-type",
                                                          "-qt-list-indent",
                                                          "-qt-line-height-type",
                                                          "-qt-list-number-prefix",
                                                          "-qt-list-number-suffix"};

// The result is a view into the same storage as `s`, so it must not outlive that text. A text of
// white space alone comes back empty.
std::string_view trimmed(std::string_view s) {
  const auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
  };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Changes ASCII letters only and does not depend on the locale; bytes of multi-byte characters
// pass through as they are.
std::string lowered(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return out;
}

// Parentheses, ':', '/', '\\', '!' and '&' are absent from the list, which is what keeps function
// calls, addresses and escapes out of a value. Bytes from 0x80 up are let through so that font
// names may hold non-ASCII letters.
bool isPlainChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view(" #.,%-+_'\"").find(c) != std::string_view::npos;
}

// rgb(...) or rgba(...) of numbers.
bool isColourFunction(std::string_view value) {
  // `name` and `inside` below are views into this copy, so it has to stay alive until the function
  // returns.
  const std::string v = lowered(value);
  const std::size_t open = v.find('(');
  // A '(' that was found means `v` is not empty, so back() is valid here.
  if (open == std::string::npos || v.back() != ')') return false;
  const std::string_view name = std::string_view(v).substr(0, open);
  if (name != "rgb" && name != "rgba") return false;
  // With '(' found and ')' last, the subtraction cannot go below zero. For "rgb(1, 2, 3)" `open`
  // is 3 and the size 12, so 7 characters are taken from position 4: "1, 2, 3".
  const std::string_view inside = std::string_view(v).substr(open + 1, v.size() - open - 2);
  return std::all_of(inside.begin(), inside.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == ',' || c == '.' || c == ' ' || c == '%';
  });
}

}  // namespace

bool isPlainValue(std::string_view value) {
  value = trimmed(value);
  if (value.empty()) return false;
  // Parentheses fail this test, so a colour function gets its own check afterwards.
  if (std::all_of(value.begin(), value.end(), isPlainChar)) return true;
  return isColourFunction(value);
}

std::string keptStyle(std::string_view style) {
  std::string out;
  while (!style.empty()) {
    // find gives npos, the largest size_t, when no ';' is left; min turns that into the end of the
    // text, so a last declaration without ';' is still read.
    const std::size_t end = std::min(style.find(';'), style.size());
    const std::string_view declaration = style.substr(0, end);
    // Steps over the ';' as well, but stays within the text when the last declaration has none.
    // Each turn shortens `style`, so the loop ends.
    style.remove_prefix(std::min(end + 1, style.size()));
    const std::size_t colon = declaration.find(':');
    if (colon == std::string_view::npos) continue;
    // The name is lowered to match the list, while the value keeps its case: "Color: Red;
    // width:5px" gives " color:Red;".
    const std::string name = lowered(trimmed(declaration.substr(0, colon)));
    // Only the first ':' splits; a further one stays in the value, where isPlainValue refuses it.
    const std::string_view value = trimmed(declaration.substr(colon + 1));
    if (std::find(kProperties.begin(), kProperties.end(), name) == kProperties.end()) continue;
    if (!isPlainValue(value)) continue;
    out += " " + name + ":" + std::string(value) + ";";
  }
  return out;
}

}  // namespace almanor
