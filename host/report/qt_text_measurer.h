#pragma once
// Measures text as the page painter will lay it out.

#include "host/report/rich_text_device.h"
#include "host/report/text_measurer.h"

namespace almanor::report {

class QtTextMeasurer final : public TextMeasurer {
 public:
  std::vector<TextLine> lines(const std::string& text, int width,
                              const FontStyle& font) const override;

 private:
  RichTextDevice device_;
};

}  // namespace almanor::report
