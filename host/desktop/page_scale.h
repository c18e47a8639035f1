#pragma once
// Twips to pixels for one window: 1440 twips to the inch at the screen's
// logical resolution, times the page's scale. A page that fills its window
// may be scaled more across than down (or the other way): places and sizes
// follow each axis, texts, icons and the rows of lists the smaller scale,
// so they keep their proportions and a taller list shows more rows.

#include <QRect>
#include <QSize>
#include <algorithm>
#include <cmath>

#include "host/form/geometry.h"

namespace almanor::desktop {

class PageScale {
 public:
  static constexpr double kTwipsPerInch = 1440.0;

  PageScale() = default;
  PageScale(double logicalDpi, double fit) : PageScale(logicalDpi, fit, fit) {}
  PageScale(double logicalDpi, double across, double down)
      : perTwip_(logicalDpi / kTwipsPerInch), across_(across), down_(down) {}

  // A length along the page, across it and down it.
  int px(int twips) const { return round(twips * fit()); }
  int x(int twips) const { return round(twips * across_); }
  int y(int twips) const { return round(twips * down_); }
  QRect rect(form::Rect r) const {
    return {x(r.x), y(r.y), x(r.x + r.w) - x(r.x), y(r.y + r.h) - y(r.y)};
  }
  QSize size(form::Size s) const { return {x(s.w), y(s.h)}; }
  // The scale of texts and icons.
  double fit() const { return std::min(across_, down_); }
  bool operator==(const PageScale&) const = default;

 private:
  int round(double scaledTwips) const {
    return static_cast<int>(std::lround(scaledTwips * perTwip_));
  }

  double perTwip_ = 96.0 / kTwipsPerInch;
  double across_ = 1.0;
  double down_ = 1.0;
};

}  // namespace almanor::desktop
