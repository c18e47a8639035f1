#pragma once
// Text is laid out against one reference device of 1440 dots per inch, so
// that one unit is one twip whatever device it is measured for or later
// painted on: measuring and painting then break lines alike.

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QTextDocument>
#include <QTextOption>
#include <deque>
#include <memory>
#include <optional>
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
  // The document is the device's own, filled again for every text (making
  // one costs more than laying a short memo out): it holds `text` until the
  // next call.
  QTextDocument& document(const std::string& text, TextFormat format, int width,
                          const FontStyle& font, Align align = Align::Left) const;
  // How wide `text` is on one line, in twips.
  double width(const std::string& text, const FontStyle& font) const;

  // A font sized in twips, for painters whose unit is one twip. Its glyphs
  // are never joined into ligatures, so a PDF's text reads as it was typed
  // ("fi", not one "ﬁ" character) and searching it finds every word.
  static QFont font(const FontStyle& spec);
  // The same font, made once per style for this device and kept: a report
  // has a handful of styles and tens of thousands of texts.
  const QFont& fontOf(const FontStyle& spec) const;

 private:
  struct Made {
    FontStyle style;
    QFont font;
    QFontMetricsF metrics;
  };
  const Made& madeFor(const FontStyle& spec) const;

  // What the document was last set up with.
  struct Settings {
    FontStyle font;
    Qt::Alignment alignment;
    int width = 0;
    bool operator==(const Settings&) const = default;
  };

  mutable QImage device_;
  mutable std::deque<Made> made_;  // a deque: what it holds stays where it is
  mutable std::unique_ptr<QTextDocument> doc_;
  mutable QTextOption option_;  // the document's own, wrapping as above
  mutable std::optional<Settings> settings_;
};

Qt::Alignment alignmentOf(Align align);

}  // namespace almanor::report
