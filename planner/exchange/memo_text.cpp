/*
 * Reduces HTML memos to plain text by walking Gumbo's parse tree, and picks which of a file's two
 * versions of a memo to keep. The choice rests on the same walk: where there is a plain version,
 * the HTML wins only if its text has the same words. HTML goes through sanitizeMemoHtml before it
 * is parsed, and the recursive walk relies on that for its depth.
 */
#include "planner/exchange/memo_text.h"

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <memory>

#include "host/core/memo_html.h"

namespace almanor::exchange {
namespace {

struct GumboFree {
  void operator()(GumboOutput* output) const {
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
};
using Parsed = std::unique_ptr<GumboOutput, GumboFree>;

bool isBlock(GumboTag tag) {
  static constexpr std::array kBlocks = {
      GUMBO_TAG_P,  GUMBO_TAG_DIV, GUMBO_TAG_LI,        GUMBO_TAG_UL, GUMBO_TAG_OL,
      GUMBO_TAG_H1, GUMBO_TAG_H2,  GUMBO_TAG_H3,        GUMBO_TAG_H4, GUMBO_TAG_H5,
      GUMBO_TAG_H6, GUMBO_TAG_PRE, GUMBO_TAG_BLOCKQUOTE};
  return std::ranges::find(kBlocks, tag) != kBlocks.end();
}

// Breaks a line only if one is under way, so nested or adjacent blocks share a single break: two
// paragraphs a and b give "a\nb\n", whose last break memoPlainText strips.
void endLine(std::string& out) {
  if (!out.empty() && out.back() != '\n') out += '\n';
}

// The memo gate bounds how deep a memo nests, so the walk's depth is small.
void appendText(const GumboNode& node, std::string& out) {
  if (node.type == GUMBO_NODE_TEXT || node.type == GUMBO_NODE_CDATA) {
    // A newline in the source counts as spacing and becomes a space; the line breaks of the result
    // come from blocks and BR.
    for (const char* c = node.v.text.text; *c != '\0'; ++c) out += *c == '\n' ? ' ' : *c;
    return;
  }
  if (node.type == GUMBO_NODE_WHITESPACE) {
    // Between the blocks of a document; spaces inside a paragraph stay.
    const std::string_view text = node.v.text.text;
    if (text.find('\n') == std::string_view::npos) out += text;
    return;
  }
  if (node.type != GUMBO_NODE_ELEMENT) return;
  const GumboElement& element = node.v.element;
  if (element.tag == GUMBO_TAG_HEAD || element.tag == GUMBO_TAG_SCRIPT ||
      element.tag == GUMBO_TAG_STYLE)
    return;
  if (element.tag == GUMBO_TAG_BR) {
    // Added without endLine's test, so two BRs in a row leave an empty line.
    out += '\n';
    return;
  }
  const bool block = isBlock(element.tag);
  if (block) endLine(out);
  for (unsigned i = 0; i < element.children.length; ++i) {
    appendText(*static_cast<const GumboNode*>(element.children.data[i]), out);
  }
  if (block) endLine(out);
}

}  // namespace

bool isHtmlMemo(std::string_view memo) {
  return memo.find('<') != std::string_view::npos;
}

std::string memoPlainText(std::string_view memo) {
  if (!isHtmlMemo(memo)) return std::string(memo);
  const std::string html = sanitizeMemoHtml(memo);
  const Parsed parsed(gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size()));
  std::string out;
  if (parsed) appendText(*parsed->root, out);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

namespace {

// The words of a text, one space between them: plain texts that differ only
// in spacing are the same text.
std::string words(std::string_view text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      // Leading spacing is dropped here, and trailing spacing is never written because no word
      // follows it: "  a \n b " gives "a b".
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

}  // namespace

Value memoFromExchange(std::string_view plain, std::string_view html) {
  if (!html.empty()) {
    std::string kept = sanitizeMemoHtml(html);
    if (plain.empty() || words(memoPlainText(kept)) == words(plain))
      return Value::memo(std::move(kept));
  }
  std::string text(plain);
  // Leaves CRLF line ends as a plain \n.
  std::erase(text, '\r');
  return Value::memo(sanitizeMemoHtml(text));
}

}  // namespace almanor::exchange
