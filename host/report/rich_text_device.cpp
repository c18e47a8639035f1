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

const RichTextDevice::Made& RichTextDevice::madeFor(const FontStyle& spec) const {
  for (const Made& made : made_) {
    if (made.style == spec) return made;
  }
  QFont made = font(spec);
  return made_.emplace_back(Made{spec, made, QFontMetricsF(made, &device_)});
}

const QFont& RichTextDevice::fontOf(const FontStyle& spec) const {
  return madeFor(spec).font;
}

QTextDocument& RichTextDevice::document(const std::string& text, TextFormat format, int width,
                                        const FontStyle& font, Align align) const {
  if (!doc_) {
    doc_ = std::make_unique<QTextDocument>();
    doc_->setUndoRedoEnabled(false);
    doc_->documentLayout()->setPaintDevice(&device_);
    doc_->setDocumentMargin(0);
    option_ = doc_->defaultTextOption();
    option_.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  }
  // The settings first, so that the text is laid out once, with them. Each
  // setting lays the document out again: it is emptied before they change,
  // and they are left as they are for texts of the same font and width.
  const Settings wanted{
      font, format == TextFormat::Plain ? alignmentOf(align) : option_.alignment(), width};
  if (settings_ != wanted) {
    doc_->clear();
    doc_->setDefaultFont(fontOf(font));
    QTextOption option = option_;
    option.setAlignment(wanted.alignment);
    doc_->setDefaultTextOption(option);
    doc_->setTextWidth(width);
    settings_ = wanted;
  }
  if (format == TextFormat::Plain) {
    doc_->setPlainText(QString::fromStdString(text));
  } else {
    // Memos stored before they were sanitized on every write come here too.
    const QString content = QString::fromStdString(sanitizeMemoHtml(text));
    if (Qt::mightBeRichText(content)) {
      doc_->setHtml(content);
    } else {
      doc_->setPlainText(content);
    }
  }
  return *doc_;
}

double RichTextDevice::width(const std::string& text, const FontStyle& font) const {
  return madeFor(font).metrics.horizontalAdvance(QString::fromStdString(text));
}

}  // namespace almanor::report
