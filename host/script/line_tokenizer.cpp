/*
 * Makes one pass over the characters, with two flags telling whether a word has begun and whether
 * a quote is open, and hands over a word at each blank and at the end.
 */
#include "host/script/line_tokenizer.h"

namespace almanor::script {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

Result<std::vector<std::string>> tokenizeLine(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;  // a quoted "" makes a word though it adds no character
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
        // The increment steps past the escaped character, so an escaped quote does not close the
        // piece.
        word += line[++i];
      } else {
        word += c;
      }
      continue;
    }
    // This also holds in the middle of a word: ab#c gives ab.
    if (c == '#') break;
    if (isBlank(c)) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
      continue;
    }
    inWord = true;
    // A quote may open inside a word: a"b c"d gives the single word ab cd.
    if (c == '"') {
      quoted = true;
    } else {
      word += c;
    }
  }
  if (quoted) return fail("a quote is not closed");
  if (inWord) words.push_back(std::move(word));
  return words;
}

}  // namespace almanor::script
