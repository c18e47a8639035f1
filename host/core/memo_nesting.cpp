#include "host/core/memo_nesting.h"

#include <algorithm>
#include <array>
#include <vector>

namespace almanor {
namespace {

bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return lower(x) == lower(y); });
}

// Elements that never hold content, so never deepen the tree.
bool isVoid(std::string_view name) {
  static constexpr std::array<std::string_view, 19> kVoid = {
      "area", "base",  "basefont", "bgsound", "br",   "col",   "embed",  "frame", "hr", "image",
      "img",  "input", "keygen",   "link",    "meta", "param", "source", "track", "wbr"};
  return std::any_of(kVoid.begin(), kVoid.end(),
                     [&](std::string_view v) { return sameName(v, name); });
}

// Elements whose start tag closes an open one of the same name, as
// paragraphs and list items written without end tags do.
bool closesItsLikeAtTheTop(std::string_view name) {
  static constexpr std::array<std::string_view, 5> kSiblings = {"p", "li", "dt", "dd", "option"};
  return std::any_of(kSiblings.begin(), kSiblings.end(),
                     [&](std::string_view v) { return sameName(v, name); });
}

// The tag name starting at `from`: up to white space, '/' or '>'.
std::string_view nameAt(std::string_view tag, std::size_t from) {
  std::size_t end = from;
  while (end < tag.size() && tag[end] != '/' && tag[end] != '>' && tag[end] != ' ' &&
         tag[end] != '\t' && tag[end] != '\n' && tag[end] != '\r' && tag[end] != '\f') {
    ++end;
  }
  return tag.substr(from, end - from);
}

}  // namespace

std::string boundNesting(std::string_view html, std::size_t limit) {
  struct Open {
    std::string_view name;
    bool left;  // left out, and its end tag with it
  };
  std::vector<Open> open;
  std::string out;
  out.reserve(html.size());
  std::size_t at = 0;
  while (at < html.size()) {
    const std::size_t lt = html.find('<', at);
    if (lt == std::string_view::npos) break;
    out.append(html.substr(at, lt - at));
    at = lt + 1;
    const bool endTag = lt + 1 < html.size() && html[lt + 1] == '/';
    const std::size_t nameFrom = lt + (endTag ? 2 : 1);
    const bool named = nameFrom < html.size() && isAsciiLetter(html[nameFrom]);
    const bool declaration =
        !endTag && lt + 1 < html.size() && (html[lt + 1] == '!' || html[lt + 1] == '?');
    if (!named && !endTag && !declaration) {
      out.push_back('<');  // a '<' in the text
      continue;
    }
    // A parser's tag, comment or declaration reaches at least to the next
    // '>', so nothing inside this stretch is a tag to it.
    const std::size_t gt = html.find('>', lt);
    if (gt == std::string_view::npos) {
      at = lt;
      break;
    }
    const std::string_view tag = html.substr(lt, gt + 1 - lt);
    at = gt + 1;
    if (!named) {
      out.append(tag);
      continue;
    }
    const std::string_view name = nameAt(tag, nameFrom - lt);
    if (endTag) {
      if (!open.empty() && sameName(open.back().name, name)) {
        const bool left = open.back().left;
        open.pop_back();
        if (left) continue;
      }
      out.append(tag);
      continue;
    }
    if (isVoid(name)) {
      out.append(tag);
      continue;
    }
    if (!open.empty() && closesItsLikeAtTheTop(name) && sameName(open.back().name, name)) {
      open.pop_back();
    }
    const bool leave = open.size() >= limit;
    open.push_back({name, leave});
    if (!leave) out.append(tag);
  }
  out.append(html.substr(at));
  return out;
}

}  // namespace almanor
