#pragma once
// Measures how text wraps, so that bands with long memos or values grow, and
// so that a band taller than a page can be cut between two lines. The layout
// of pages depends only on this.

#include <string>
#include <vector>

#include "host/report/font_style.h"

namespace almanor::report {

// One line of wrapped text, in twips from the top of the text.
struct TextLine {
  int top = 0;
  int bottom = 0;
  bool operator==(const TextLine&) const = default;
};

enum class TextFormat {
  Rich,   // a memo: HTML when it looks like it, else plain text
  Plain,  // a value: always plain text
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Every line, top to bottom, of `text` wrapped to `width` twips; the text
  // is as high as the last line's bottom.
  virtual std::vector<TextLine> lines(const std::string& text, TextFormat format, int width,
                                      const FontStyle& font) const = 0;
  // How wide `text` is on one line, in twips, rounded up.
  virtual int width(const std::string& text, const FontStyle& font) const = 0;
};

}  // namespace almanor::report
