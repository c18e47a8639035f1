#pragma once
// Measures how text wraps, so that bands with long memos grow, and so that a
// band taller than a page can be cut between two lines. The layout of pages
// depends only on this.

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

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Every line, top to bottom, of `text` (rich text or plain) wrapped to
  // `width` twips; the text is as high as the last line's bottom.
  virtual std::vector<TextLine> lines(const std::string& text, int width,
                                      const FontStyle& font) const = 0;
};

}  // namespace almanor::report
