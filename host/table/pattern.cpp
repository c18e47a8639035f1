/*
 * Matches a text against a search pattern in one scan that returns to the last ".." whenever a
 * later character fails.
 */
#include "host/table/pattern.h"

#include <cctype>

namespace almanor::table {
namespace {

bool sameLetter(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

}  // namespace

bool matchesPattern(std::string_view text, std::string_view pattern) {
  // Greedy matching with one backtrack point: the last ".." seen.
  std::size_t t = 0, p = 0;
  std::size_t starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (pattern.substr(p, 2) == "..") {
      p += 2;
      starP = p;
      starT = t;
    } else if (p < pattern.size() && sameLetter(pattern[p], text[t])) {
      ++p;
      ++t;
    } else if (starP != std::string_view::npos) {
      // The ".." takes in one character more and matching resumes behind it: "..ab" on "abab" uses
      // up the pattern at the first "ab", then fits the second.
      p = starP;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (pattern.substr(p, 2) == "..") p += 2;
  return p == pattern.size();
}

}  // namespace almanor::table
