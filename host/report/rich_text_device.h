#pragma once
// Rich text is laid out against one reference device of 1440 dots per inch,
// so that one unit is one twip whatever device it is measured for or later
// painted on: measuring and painting then break lines alike.

#include <QFont>
#include <QImage>
#include <QTextDocument>
#include <memory>
#include <string>

#include "host/report/font_style.h"

namespace almanor::report {

class RichTextDevice {
 public:
  RichTextDevice();
  // A document of `text` (rich text when it looks like HTML, else plain)
  // wrapped to `width` twips. HTML is sanitized first (memo_html.h): no
  // memo loads a file or nests deeper than the sanitizer lets it.
  std::unique_ptr<QTextDocument> document(const std::string& text, int width,
                                          const FontStyle& font) const;

  // A font sized in twips, for painters whose unit is one twip.
  static QFont font(const FontStyle& spec);

 private:
  mutable QImage device_;
};

}  // namespace almanor::report
