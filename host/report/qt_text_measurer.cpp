#include "host/report/qt_text_measurer.h"

#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "host/report/layout.h"

namespace almanor::report {
namespace {

// A length Qt measured, in whole twips, kept within what any sum of page
// positions can take: no text is taller than a thousand of the largest pages.
int twips(double length) {
  constexpr double kMost = 1000.0 * kMaxTwips;
  return static_cast<int>(std::lround(std::clamp(length, 0.0, kMost)));
}

}  // namespace

std::vector<TextLine> QtTextMeasurer::lines(const std::string& text, TextFormat format, int width,
                                            const FontStyle& font) const {
  Key key{text, format, width, font.family, font.size, font.bold, font.italic};
  if (const auto found = remembered_.find(key); found != remembered_.end()) return found->second;
  auto measured = measure(text, format, width, font);
  if (remembered_.size() >= kRemembered) remembered_.clear();
  remembered_.emplace(std::move(key), measured);
  return measured;
}

std::vector<TextLine> QtTextMeasurer::measure(const std::string& text, TextFormat format,
                                              int width, const FontStyle& font) const {
  const auto doc = device_.document(text, format, width, font);
  const int height = twips(doc->size().height());  // lays it out
  std::vector<TextLine> found;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    const QTextLayout* lines = block.layout();
    const double top = lines->position().y();
    for (int i = 0; i < lines->lineCount(); ++i) {
      const QTextLine line = lines->lineAt(i);
      found.push_back({twips(top + line.y()), twips(top + line.y() + line.height())});
    }
  }
  std::sort(found.begin(), found.end(),
            [](const TextLine& a, const TextLine& b) { return a.top < b.top; });
  // The document's own margins below the last line belong to the text too.
  if (found.empty()) found.push_back({0, height});
  found.back().bottom = std::max(found.back().bottom, height);
  return found;
}

int QtTextMeasurer::width(const std::string& text, const FontStyle& font) const {
  return twips(std::ceil(device_.width(text, font)));
}

}  // namespace almanor::report
