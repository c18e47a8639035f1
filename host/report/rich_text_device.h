#pragma once
// Text is laid out against one reference device of 1440 dots per inch, so
// that one unit is one twip whatever device it is measured for or later
// painted on: measuring and painting then break lines alike.

#include <QFont>
#include <QImage>
#include <QTextDocument>
#include <memory>
#include <string>

#include "host/report/font_style.h"
#include "host/report/text_measurer.h"

namespace almanor::report {

class RichTextDevice {
 public:
  RichTextDevice();
  // A document of `text` wrapped to `width` twips, at word boundaries where
  // it can and anywhere in a word too long for a line. Rich text is taken as
  // HTML when it looks like it, else as plain text; HTML is sanitized first
  // (memo_html.h): no memo loads a file or nests deeper than the sanitizer
  // lets it. Plain text is never read as HTML and lines up as `align` says.
  std::unique_ptr<QTextDocument> document(const std::string& text, TextFormat format, int width,
                                          const FontStyle& font, Align align = Align::Left) const;
  // How wide `text` is on one line, in twips.
  double width(const std::string& text, const FontStyle& font) const;

  // A font sized in twips, for painters whose unit is one twip. Its glyphs
  // are never joined into ligatures, so a PDF's text reads as it was typed
  // ("fi", not one "ﬁ" character) and searching it finds every word.
  static QFont font(const FontStyle& spec);

 private:
  mutable QImage device_;
};

Qt::Alignment alignmentOf(Align align);

}  // namespace almanor::report
