#include "host/report/qt_text_measurer.h"

#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace almanor::report {

std::vector<TextLine> QtTextMeasurer::lines(const std::string& text, int width,
                                            const FontStyle& font) const {
  const auto doc = device_.document(text, width, font);
  const int height = static_cast<int>(std::ceil(doc->size().height()));  // lays it out
  std::vector<TextLine> found;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    const QTextLayout* lines = block.layout();
    const double top = lines->position().y();
    for (int i = 0; i < lines->lineCount(); ++i) {
      const QTextLine line = lines->lineAt(i);
      found.push_back({static_cast<int>(std::lround(top + line.y())),
                       static_cast<int>(std::lround(top + line.y() + line.height()))});
    }
  }
  std::sort(found.begin(), found.end(),
            [](const TextLine& a, const TextLine& b) { return a.top < b.top; });
  // The document's own margins below the last line belong to the text too.
  if (found.empty()) found.push_back({0, height});
  found.back().bottom = std::max(found.back().bottom, height);
  return found;
}

}  // namespace almanor::report
