#pragma once
// Measures text as the page painter will lay it out. The last few texts
// measured are remembered: a band is measured once to see whether it fits
// and again when it is put on the page, and a layout may show one memo in
// many places.

#include <map>
#include <tuple>

#include "host/report/rich_text_device.h"
#include "host/report/text_measurer.h"

namespace almanor::report {

class QtTextMeasurer final : public TextMeasurer {
 public:
  std::vector<TextLine> lines(const std::string& text, TextFormat format, int width,
                              const FontStyle& font) const override;
  int width(const std::string& text, const FontStyle& font) const override;

 private:
  using Key = std::tuple<std::string, TextFormat, int, std::string, double, bool, bool>;
  static constexpr std::size_t kRemembered = 256;

  std::vector<TextLine> measure(const std::string& text, TextFormat format, int width,
                                const FontStyle& font) const;

  RichTextDevice device_;
  mutable std::map<Key, std::vector<TextLine>> remembered_;
};

}  // namespace almanor::report
