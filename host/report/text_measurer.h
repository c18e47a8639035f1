#pragma once
// Measures how text wraps, so that bands with long memos grow, and so that a
// band taller than a page can be cut between two lines. The layout of pages
// depends only on this.

#include <string>
#include <vector>

#include "host/report/font_spec.h"

namespace almanor::report {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // The bottom of every line, in twips from the top and ascending, of `text`
  // (rich text or plain) wrapped to `width` twips; the last is its height.
  virtual std::vector<int> lines(const std::string& text, int width, const FontSpec& font) const = 0;
};

}  // namespace almanor::report
