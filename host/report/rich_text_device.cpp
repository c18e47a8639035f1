#include "host/report/rich_text_device.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QString>
#include <QTextOption>
#include <cmath>

#include "host/core/memo_html.h"

namespace almanor::report {
namespace {

constexpr int kTwipsPerInch = 1440;
// Dots per metre for 1440 dots per inch.
constexpr int kDotsPerMetre = 56693;

}  // namespace

Qt::Alignment alignmentOf(Align align) {
  switch (align) {
    case Align::Center:
      return Qt::AlignHCenter;
    case Align::Right:
      return Qt::AlignRight;
    case Align::Left:
      break;
  }
  return Qt::AlignLeft;
}

RichTextDevice::RichTextDevice() : device_(1, 1, QImage::Format_ARGB32_Premultiplied) {
  device_.setDotsPerMeterX(kDotsPerMetre);
  device_.setDotsPerMeterY(kDotsPerMetre);
}

QFont RichTextDevice::font(const FontStyle& spec) {
  QFont f(QString::fromStdString(spec.family));
  f.setPixelSize(static_cast<int>(std::lround(spec.size * kTwipsPerInch / 72.0)));
  f.setBold(spec.bold);
  f.setItalic(spec.italic);
  // Latin text needs no shaping; without it no ligature glyphs are used.
  f.setStyleStrategy(QFont::PreferNoShaping);
  return f;
}

std::unique_ptr<QTextDocument> RichTextDevice::document(const std::string& text, TextFormat format,
                                                        int width, const FontStyle& font,
                                                        Align align) const {
  auto doc = std::make_unique<QTextDocument>();
  doc->documentLayout()->setPaintDevice(&device_);
  doc->setDocumentMargin(0);
  doc->setDefaultFont(RichTextDevice::font(font));
  QTextOption option = doc->defaultTextOption();
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  if (format == TextFormat::Plain) option.setAlignment(alignmentOf(align));
  doc->setDefaultTextOption(option);
  if (format == TextFormat::Plain) {
    doc->setPlainText(QString::fromStdString(text));
  } else {
    // Memos stored before they were sanitized on every write come here too.
    const QString content = QString::fromStdString(sanitizeMemoHtml(text));
    if (Qt::mightBeRichText(content)) {
      doc->setHtml(content);
    } else {
      doc->setPlainText(content);
    }
  }
  doc->setTextWidth(width);
  return doc;
}

double RichTextDevice::width(const std::string& text, const FontStyle& font) const {
  return QFontMetricsF(RichTextDevice::font(font), &device_)
      .horizontalAdvance(QString::fromStdString(text));
}

}  // namespace almanor::report
