// The measurer remembers what it measured and lays every text out in one
// document of its own: whatever it measured before, a text measures as it
// does in a measurer that has measured nothing yet.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/report/qt_text_measurer.h"
#include "host/report/recent_cache.h"

namespace almanor::report {
namespace {

TEST(RecentCache, KeepsWhatWasKeptOrFoundLatelyAndForgetsTheRest) {
  RecentCache<std::string, int> cache(2);
  cache.keep("a", 1);
  cache.keep("b", 2);
  cache.keep("c", 3);                   // a and b become the older half
  ASSERT_NE(cache.find("a"), nullptr);  // found there: newer again
  EXPECT_EQ(*cache.find("a"), 1);
  cache.keep("d", 4);  // c and a become the older half; b is forgotten
  EXPECT_EQ(cache.find("b"), nullptr);
  for (const auto& [key, value] : {std::pair{"a", 1}, {"c", 3}, {"d", 4}}) {
    const int* found = cache.find(key);
    ASSERT_NE(found, nullptr) << key;
    EXPECT_EQ(*found, value) << key;
  }
  cache.keep("d", 5);
  EXPECT_EQ(*cache.find("d"), 5);
}

TEST(TextMeasurer, ATextMeasuresAsFirstWhateverWasMeasuredBefore) {
  const FontStyle plain;
  const FontStyle heading{"DejaVu Sans", 14, true, false};
  const std::string words = "Bring the forms and the notes from last time; call ahead if late.";
  struct Text {
    std::string text;
    TextFormat format;
    int width;
    FontStyle font;
  };
  const std::vector<Text> texts = {
      {words, TextFormat::Plain, 3000, plain},
      {words, TextFormat::Plain, 6000, plain},    // wider
      {words, TextFormat::Plain, 3000, heading},  // in another font
      {"<h1>Agenda</h1><ul><li>" + words + "</li></ul>", TextFormat::Rich, 3000, plain},
      {words, TextFormat::Rich, 3000, plain},  // plain text after HTML
      {"one\ntwo\nthree", TextFormat::Plain, 3000, plain},
  };
  const QtTextMeasurer measurer;
  for (int round = 0; round < 2; ++round) {  // the second round from what it remembers
    for (const Text& t : texts) {
      SCOPED_TRACE(t.text + " at " + std::to_string(t.width));
      const QtTextMeasurer fresh;
      EXPECT_EQ(measurer.lines(t.text, t.format, t.width, t.font),
                fresh.lines(t.text, t.format, t.width, t.font));
      EXPECT_EQ(measurer.width(t.text, t.font), fresh.width(t.text, t.font));
    }
  }
  // What it remembers is told apart by width and font.
  EXPECT_GT(measurer.lines(words, TextFormat::Plain, 3000, plain).size(),
            measurer.lines(words, TextFormat::Plain, 6000, plain).size());
  EXPECT_LT(measurer.width(words, plain), measurer.width(words, heading));
}

}  // namespace
}  // namespace almanor::report
