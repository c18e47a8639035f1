/*
 * Feeds whole script lines to tokenizeLine and compares the words, or the error message for a line
 * with an open quote, with tables of expected results.
 */
#include "host/script/line_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace almanor::script {
namespace {

struct Case {
  std::string line;
  std::vector<std::string> words;
};

TEST(LineTokenizer, SplitsWordsQuotesAndComments) {
  // An empty line gives no words, while an empty pair of quotes gives one empty word. Quotes may
  // also start inside a word: Save"d changes" is the single word "Saved changes".
  const std::vector<Case> cases = {
      {"", {}},
      {"   # only a comment", {}},
      {"click Almanor Today_Button", {"click", "Almanor", "Today_Button"}},
      {"  key\t\"To Do\"  Name Enter  ", {"key", "To Do", "Name", "Enter"}},
      {"expect value \"To Do\" Name \"\"", {"expect", "value", "To Do", "Name", ""}},
      {"type Card Name \"a # b\" # typed", {"type", "Card", "Name", "a # b"}},
      {"expect status \"say \\\"hi\\\" \\\\ bye\"", {"expect", "status", "say \"hi\" \\ bye"}},
      {"answer Save\"d changes\" Yes", {"answer", "Saved changes", "Yes"}},
      {"type W Name C:\\path", {"type", "W", "Name", "C:\\path"}},
      {"line\r", {"line"}},
  };
  for (const Case& c : cases) {
    auto words = tokenizeLine(c.line);
    ASSERT_TRUE(words.ok()) << c.line;
    EXPECT_EQ(*words, c.words) << c.line;
  }
}

TEST(LineTokenizer, RefusesAnOpenQuote) {
  // In the second line the backslash makes the quote after x part of the text, so the quote before
  // x stays open.
  for (const char* line : {"type W Name \"open", "answer \"x\\\" Yes"}) {
    auto words = tokenizeLine(line);
    ASSERT_FALSE(words.ok()) << line;
    EXPECT_EQ(words.error().message, "a quote is not closed");
  }
}

}  // namespace
}  // namespace almanor::script
