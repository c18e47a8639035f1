#include "host/report/rich_text_device.h"

#include <QAbstractTextDocumentLayout>
#include <QString>
#include <cmath>

#include "host/core/memo_html.h"

namespace almanor::report {
namespace {

constexpr int kTwipsPerInch = 1440;
// Dots per metre for 1440 dots per inch.
constexpr int kDotsPerMetre = 56693;

}  // namespace

RichTextDevice::RichTextDevice() : device_(1, 1, QImage::Format_ARGB32_Premultiplied) {
  device_.setDotsPerMeterX(kDotsPerMetre);
  device_.setDotsPerMeterY(kDotsPerMetre);
}

QFont RichTextDevice::font(const FontStyle& spec) {
  QFont f(QString::fromStdString(spec.family));
  f.setPixelSize(static_cast<int>(std::lround(spec.size * kTwipsPerInch / 72.0)));
  f.setBold(spec.bold);
  f.setItalic(spec.italic);
  return f;
}

std::unique_ptr<QTextDocument> RichTextDevice::document(const std::string& text, int width,
                                                        const FontStyle& font) const {
  auto doc = std::make_unique<QTextDocument>();
  doc->documentLayout()->setPaintDevice(&device_);
  doc->setDocumentMargin(0);
  doc->setDefaultFont(RichTextDevice::font(font));
  // Memos stored before they were sanitized on every write come here too.
  const QString content = QString::fromStdString(sanitizeMemoHtml(text));
  if (Qt::mightBeRichText(content)) {
    doc->setHtml(content);
  } else {
    doc->setPlainText(content);
  }
  doc->setTextWidth(width);
  return doc;
}

}  // namespace almanor::report
