#pragma once
// Measures text as the page painter will lay it out. What was measured
// lately is remembered: a band is measured to see whether it fits and again
// when it is put on the page, a day of a calendar is measured whole before
// its rows are put, and a layout may show one memo in many places.

#include <cstddef>
#include <string>
#include <vector>

#include "host/report/recent_cache.h"
#include "host/report/rich_text_device.h"
#include "host/report/text_measurer.h"

namespace almanor::report {

class QtTextMeasurer final : public TextMeasurer {
 public:
  std::vector<TextLine> lines(const std::string& text, TextFormat format, int width,
                              const FontStyle& font) const override;
  int width(const std::string& text, const FontStyle& font) const override;

 private:
  // A text in one style and width; the style as its place in fonts_.
  struct Key {
    std::string text;
    std::size_t font = 0;
    int width = 0;
    TextFormat format = TextFormat::Plain;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  // More than the rows of the tallest day a page holds, measured twice.
  static constexpr std::size_t kRemembered = 4096;

  std::size_t fontIndex(const FontStyle& font) const;
  std::vector<TextLine> measure(const std::string& text, TextFormat format, int width,
                                const FontStyle& font) const;

  RichTextDevice device_;
  mutable std::vector<FontStyle> fonts_;
  mutable RecentCache<Key, std::vector<TextLine>, KeyHash> lines_{kRemembered};
  mutable RecentCache<Key, int, KeyHash> widths_{kRemembered};
};

}  // namespace almanor::report
