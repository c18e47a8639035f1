#pragma once
// Twips to pixels for one window: 1440 twips to the inch at the screen's
// logical resolution, times the fit of a maximised window (never below 1).

#include <QRect>
#include <QSize>
#include <cmath>

#include "host/form/geometry.h"

namespace almanor::desktop {

class PageScale {
 public:
  static constexpr double kTwipsPerInch = 1440.0;

  PageScale() = default;
  PageScale(double logicalDpi, double fit) : pixelsPerTwip_(logicalDpi / kTwipsPerInch * fit), fit_(fit) {}

  int px(int twips) const { return static_cast<int>(std::lround(twips * pixelsPerTwip_)); }
  QRect rect(form::Rect r) const { return {px(r.x), px(r.y), px(r.w), px(r.h)}; }
  QSize size(form::Size s) const { return {px(s.w), px(s.h)}; }
  double fit() const { return fit_; }
  bool operator==(const PageScale&) const = default;

 private:
  double pixelsPerTwip_ = 96.0 / kTwipsPerInch;
  double fit_ = 1.0;
};

// The fit of a page in an area: the larger page that still fits, never
// smaller than the page as designed.
inline double fitOf(QSize page, QSize area) {
  if (page.width() <= 0 || page.height() <= 0) return 1.0;
  const double fx = static_cast<double>(area.width()) / page.width();
  const double fy = static_cast<double>(area.height()) / page.height();
  const double fit = fx < fy ? fx : fy;
  return fit > 1.0 ? fit : 1.0;
}

}  // namespace almanor::desktop
