#pragma once
// Two report pages side by side on one landscape sheet: where each page goes
// and where the sheet is cut in two. Each half keeps a binding margin along
// the fold; a page is scaled down, never up, to fit what is left of its half
// and centred there, and a page of the other orientation than its half (a
// landscape half-letter page in a half standing upright) is turned a quarter
// counter-clockwise, its top to the sheet's left edge, as a printer turns a
// landscape page onto upright paper.

#include <QLineF>
#include <QTransform>
#include <array>

#include "host/report/print_settings.h"

namespace almanor::report {

class TwoUpSheet {
 public:
  static constexpr int kBindingMargin = 360;  // twips each half keeps along the fold: 0.25 in.
  static constexpr int kCutMarkLength = 720;  // from each edge of the sheet: 0.5 in.

  // For pages of `pageWidth` × `pageHeight` twips (as they print, after
  // their orientation).
  TwoUpSheet(Paper paper, int pageWidth, int pageHeight);

  // The landscape sheet in twips.
  int width() const { return width_; }
  int height() const { return height_; }
  double scale() const { return scale_; }
  bool turned() const { return turned_; }

  // Maps a page's twips to the sheet's, for the left half (0) or the right (1).
  QTransform placement(int half) const;
  // The two marks of the fold, at the top and at the bottom edge.
  std::array<QLineF, 2> cutMarks() const;

 private:
  int width_ = 0;
  int height_ = 0;
  int pageWidth_ = 0;
  int pageHeight_ = 0;
  double scale_ = 1;
  bool turned_ = false;
};

}  // namespace almanor::report
