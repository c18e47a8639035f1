#include "host/report/qt_text_measurer.h"

#include <algorithm>
#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

namespace almanor::report {

std::vector<int> QtTextMeasurer::lines(const std::string& text, int width,
                                       const FontSpec& font) const {
  const auto doc = device_.document(text, width, font);
  std::vector<int> bottoms;
  const auto* layout = doc->documentLayout();
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    const double top = layout->blockBoundingRect(block).top();
    const QTextLayout* lines = block.layout();
    for (int i = 0; i < lines->lineCount(); ++i) {
      const QTextLine line = lines->lineAt(i);
      bottoms.push_back(static_cast<int>(std::ceil(top + line.y() + line.height())));
    }
  }
  bottoms.push_back(static_cast<int>(std::ceil(doc->size().height())));
  std::sort(bottoms.begin(), bottoms.end());
  bottoms.erase(std::unique(bottoms.begin(), bottoms.end()), bottoms.end());
  return bottoms;
}

}  // namespace almanor::report
