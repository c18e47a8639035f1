// Content lines: folding, unfolding, escaping and the errors of broken lines.
#include "planner/exchange/content_line.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/core/utf8.h"

namespace almanor::exchange {
namespace {

// Cuts the text at CRLF and drops the line ends, so the sizes the tests measure are those of the
// physical lines alone. A bare CR or LF is no cut and stays inside its line.
std::vector<std::string> physicalLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  // The start has moved past the last CRLF, so it equals the size only when nothing trails:
  // "a\r\nb\r\n" leaves it at 6, the whole length.
  EXPECT_EQ(start, text.size()) << "every line ends in CRLF";
  return lines;
}

TEST(ContentLine, FoldsAt75OctetsWithoutSplittingACharacter) {
  // Two- and four-octet characters, so a cut at 75 octets falls inside one.
  std::string note;
  // Twenty characters of four octets and forty of two make 160. With "NOTE:" in front the line has
  // 165, more than the 149 that two physical lines can carry (75, then 74 after the leading
  // space).
  for (int i = 0; i < 60; ++i) note += i % 3 == 0 ? "\xF0\x9F\x93\x85" : "\xC3\xA9";
  ContentLine line;
  line.name = "NOTE";
  line.value = escapeText(note);
  const std::string folded = formatContentLine(line);
  const std::vector<std::string> lines = physicalLines(folded);
  ASSERT_GT(lines.size(), 2U);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 75U) << "line " << i;
    EXPECT_TRUE(isValidUtf8(lines[i])) << "line " << i;
    if (i > 0) {
      EXPECT_EQ(lines[i].front(), ' ');
    }
  }
  auto unfolded = unfoldLines(folded);
  ASSERT_TRUE(unfolded) << unfolded.error().message;
  ASSERT_EQ(unfolded->size(), 1U);
  auto parsed = parseContentLine(unfolded->front());
  ASSERT_TRUE(parsed) << parsed.error().message;
  EXPECT_EQ(unescapeText(parsed->value), note);
}

// Bytes that are not UTF-8 (a run of continuation bytes) still fold, at 75
// octets, and unfold to what they were.
TEST(ContentLine, FoldsARunOfStrayContinuationBytes) {
  // The run holds no lead byte, so there is no start of a character to cut before; folding must
  // still move on and keep the limit.
  const std::string value(200, '\x80');
  const std::string folded = foldLine(value);
  for (const std::string& physical : physicalLines(folded)) EXPECT_LE(physical.size(), 75U);
  auto unfolded = unfoldLines(folded);
  ASSERT_TRUE(unfolded) << unfolded.error().message;
  ASSERT_EQ(unfolded->size(), 1U);
  EXPECT_EQ(unfolded->front().text, value);
}

TEST(ContentLine, ReadsGroupsParametersAndQuotedValues) {
  auto parsed =
      parseContentLine({7, "item1.tel;Type=\"work,voice\";PREF=1;x-note=\"a:b;c\":tel:+1-555"});
  ASSERT_TRUE(parsed) << parsed.error().message;
  EXPECT_EQ(parsed->line, 7U);
  EXPECT_EQ(parsed->group, "item1");
  EXPECT_EQ(parsed->name, "TEL");
  // The comma inside the quotes does not split the value, and the name is found although the line
  // spells it "Type".
  EXPECT_EQ(parsed->parameter("TYPE"), (std::vector<std::string>{"work,voice"}));
  EXPECT_TRUE(parsed->hasParameterValue("pref", "1"));
  // Unlike parameter(), this looks at the items within the quoted list, and without regard to
  // case.
  EXPECT_TRUE(parsed->hasParameterValue("TYPE", "Voice"));
  EXPECT_FALSE(parsed->hasParameterValue("TYPE", "cell"));
  EXPECT_EQ(parsed->parameter("X-NOTE"), (std::vector<std::string>{"a:b;c"}));
  // The value begins after the first colon outside quotes; the one in "a:b;c" does not end the
  // parameters, and later colons belong to the value.
  EXPECT_EQ(parsed->value, "tel:+1-555");

  // Written back, a value holding ':' or ';' is quoted again.
  EXPECT_EQ(formatContentLine(*parsed),
            "item1.TEL;TYPE=\"work,voice\";PREF=1;X-NOTE=\"a:b;c\":tel:+1-555\r\n");
}

TEST(ContentLine, EscapesTextAndStructuredValues) {
  const std::string text = "a\\b, c; d\ne";
  // A semicolon stays bare unless the second argument asks for it, as a component of a structured
  // value needs.
  EXPECT_EQ(escapeText(text), "a\\\\b\\, c; d\\ne");
  EXPECT_EQ(escapeText(text, true), "a\\\\b\\, c\\; d\\ne");
  EXPECT_EQ(unescapeText(escapeText(text)), text);

  const std::vector<std::vector<std::string>> components = {
      {"Stevenson"}, {"John"}, {"Philip", "Paul"}, {}, {"Jr.", "M.D."}};
  EXPECT_EQ(joinStructured(components), "Stevenson;John;Philip,Paul;;Jr.,M.D.");
  std::vector<std::vector<std::string>> back = splitStructured(joinStructured(components));
  back[3].clear();  // an empty component reads as one empty value
  EXPECT_EQ(back, components);
  // Escaped separators are text: they do not split, and they come back without their backslash.
  EXPECT_EQ(splitStructured("a\\;b;c\\,d"),
            (std::vector<std::vector<std::string>>{{"a;b"}, {"c,d"}}));
}

// Line ends of every kind programs write, and a byte order mark first.
TEST(ContentLine, UnfoldsWhateverEndsTheLines) {
  // Expected numbers count physical lines: a folded line keeps the number of its first one, and an
  // empty line is counted but not returned. The mark's literal is closed before "A:1" because A is
  // a hex digit and would be read into the escape.
  const std::pair<std::string, std::vector<std::pair<std::size_t, std::string>>> cases[] = {
      {"A:1\r\nB:2\r\n", {{1, "A:1"}, {2, "B:2"}}},
      {"A:1\nB:2", {{1, "A:1"}, {2, "B:2"}}},
      {"A:1\rB:2\r c\r", {{1, "A:1"}, {2, "B:2c"}}},
      {"\xEF\xBB\xBF"
       "A:1\r\n\r\nB:2\n",
       {{1, "A:1"}, {3, "B:2"}}},
  };
  for (const auto& [text, expected] : cases) {
    auto unfolded = unfoldLines(text);
    ASSERT_TRUE(unfolded) << unfolded.error().message;
    std::vector<std::pair<std::size_t, std::string>> got;
    for (const UnfoldedLine& line : *unfolded) got.emplace_back(line.line, line.text);
    EXPECT_EQ(got, expected) << testing::PrintToString(text);
  }
}

TEST(ContentLine, BrokenLinesAreErrorsNamingTheirLine) {
  // An empty message means that the text must be read without error; any other is the beginning of
  // the error expected.
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"BEGIN:VCARD\r\n no line before\r\n", ""},
      {" starts folded\r\n", "Line 1: a continuation line with no line before it"},
      {"A:1\r\n\r\nNOCOLON\r\n", "Line 3: a line without a colon: \"NOCOLON\""},
      {"A:1\nTEL;TYPE=\"work:1\n", "Line 2: a quote that is not closed"},
      {"A:1\nTEL;=x:1\n", "Line 2: a parameter without a name"},
      {"A:1\n:value\n", "Line 2: a line that does not start with a property name"},
      {"A:1\nTEL;TYPE=wo\"rk:1\n", "Line 2: a quote inside a parameter value"},
  };
  for (const Case& c : cases) {
    // The error may come from unfolding or from parsing a line that unfolded well; the first one
    // met is compared.
    auto unfolded = unfoldLines(c.text);
    std::string message;
    if (!unfolded) {
      message = unfolded.error().message;
    } else {
      for (const UnfoldedLine& line : *unfolded) {
        if (auto parsed = parseContentLine(line); !parsed) {
          message = parsed.error().message;
          break;
        }
      }
    }
    // Asked apart, because an empty prefix would match whatever error came.
    if (c.message.empty()) {
      EXPECT_EQ(message, "") << c.text;
    } else {
      EXPECT_EQ(message.substr(0, c.message.size()), c.message) << c.text;
    }
  }
}

}  // namespace
}  // namespace almanor::exchange
