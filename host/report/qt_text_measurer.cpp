/*
 * Has Qt lay a text out in a given width and font, then reads each line's top and bottom back from
 * the finished layout in whole twips. Both public measurements build a key, look in their own
 * cache and measure only on a miss. The caches and the font list change inside const methods, so
 * one measurer serves one thread at a time.
 */
#include "host/report/qt_text_measurer.h"

#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <functional>

#include "host/report/layout.h"

namespace almanor::report {
namespace {

// A length Qt measured, in whole twips, kept within what any sum of page
// positions can take: no text is taller than a thousand of the largest pages.
int twips(double length) {
  constexpr double kMost = 1000.0 * kMaxTwips;
  // Clamping comes before rounding because the result must fit an int: 239.6 gives 240, -3 gives
  // 0.
  return static_cast<int>(std::lround(std::clamp(length, 0.0, kMost)));
}

}  // namespace

std::size_t QtTextMeasurer::KeyHash::operator()(const Key& key) const {
  std::size_t hash = std::hash<std::string>()(key.text);
  for (const std::size_t part :
       {key.font, static_cast<std::size_t>(key.width), static_cast<std::size_t>(key.format)}) {
    hash ^= part + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  }
  return hash;
}

// Fonts are appended and not removed, so an index already stored in a cached key keeps its
// meaning.
std::size_t QtTextMeasurer::fontIndex(const FontStyle& font) const {
  const auto found = std::find(fonts_.begin(), fonts_.end(), font);
  if (found != fonts_.end()) return static_cast<std::size_t>(found - fonts_.begin());
  fonts_.push_back(font);
  return fonts_.size() - 1;
}

std::vector<TextLine> QtTextMeasurer::lines(const std::string& text, TextFormat format, int width,
                                            const FontStyle& font) const {
  Key key{text, fontIndex(font), width, format};
  if (const auto* found = lines_.find(key)) return *found;
  // The key may be moved from before measure runs, so measure is given `text` rather than
  // key.text.
  return lines_.keep(std::move(key), measure(text, format, width, font));
}

std::vector<TextLine> QtTextMeasurer::measure(const std::string& text, TextFormat format, int width,
                                              const FontStyle& font) const {
  const QTextDocument& doc = device_.document(text, format, width, font);
  const int height = twips(doc.size().height());  // lays it out
  std::vector<TextLine> found;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* lines = block.layout();
    // Line positions are relative to their block: a line at 240 in a block at 300 has its top at
    // 540.
    const double top = lines->position().y();
    for (int i = 0; i < lines->lineCount(); ++i) {
      const QTextLine line = lines->lineAt(i);
      found.push_back({twips(top + line.y()), twips(top + line.y() + line.height())});
    }
  }
  // Blocks come in document order, which is not top order where table cells stand side by side.
  std::sort(found.begin(), found.end(),
            [](const TextLine& a, const TextLine& b) { return a.top < b.top; });
  // The document's own margins below the last line belong to the text too.
  if (found.empty()) found.push_back({0, height});
  found.back().bottom = std::max(found.back().bottom, height);
  return found;
}

int QtTextMeasurer::width(const std::string& text, const FontStyle& font) const {
  Key key{text, fontIndex(font), 0, TextFormat::Plain};
  if (const int* found = widths_.find(key)) return *found;
  // Rounding up keeps a box of this width from being a fraction too narrow: 100.2 gives 101.
  return widths_.keep(std::move(key), twips(std::ceil(device_.width(text, font))));
}

}  // namespace almanor::report
