/*
 * Works out once, in the constructor, how a report page fits on half a landscape sheet, then hands
 * out transforms and fold marks from the stored result. The scale and the turn are the same for
 * both halves; placement() differs between them only in the left edge it starts from.
 */
#include "host/report/two_up_sheet.h"

#include <algorithm>

namespace almanor::report {
namespace {

struct Size {
  int width;
  int height;
};

// Landscape, in twips: letter 11 × 8.5 in., A4 297 × 210 mm.
Size sheetOf(Paper paper) {
  switch (paper) {
    case Paper::A4:
      return {16838, 11906};
    case Paper::Letter:
      break;
  }
  return {15840, 12240};
}

}  // namespace

TwoUpSheet::TwoUpSheet(Paper paper, int pageWidth, int pageHeight)
    : pageWidth_(pageWidth), pageHeight_(pageHeight) {
  const Size sheet = sheetOf(paper);
  width_ = sheet.width;
  height_ = sheet.height;
  const double halfWidth = width_ / 2.0 - kBindingMargin;
  // A half of a letter sheet is 7560 wide and 12240 high, so it stands upright and only a page
  // wider than high is turned.
  turned_ = (pageWidth > pageHeight) != (halfWidth > height_);
  const double placedWidth = turned_ ? pageHeight : pageWidth;
  const double placedHeight = turned_ ? pageWidth : pageHeight;
  // An empty page keeps scale 1, as there is nothing to divide by. A 12240 × 15840 page on letter
  // gets min(1, 0.618, 0.773) = 0.618.
  if (placedWidth > 0 && placedHeight > 0)
    scale_ = std::min({1.0, halfWidth / placedWidth, height_ / placedHeight});
}

QTransform TwoUpSheet::placement(int half) const {
  // Turned: the page's top edge runs up the left of its place, its left edge
  // along the bottom.
  const QTransform fit = turned_ ? QTransform(0, -scale_, scale_, 0, 0, scale_ * pageWidth_)
                                 : QTransform::fromScale(scale_, scale_);
  const QRectF placed = fit.mapRect(QRectF(0, 0, pageWidth_, pageHeight_));
  const double areaWidth = width_ / 2.0 - kBindingMargin;
  const double areaLeft = half == 0 ? 0.0 : width_ / 2.0 + kBindingMargin;
  return fit * QTransform::fromTranslate(areaLeft + (areaWidth - placed.width()) / 2,
                                         (height_ - placed.height()) / 2);
}

std::array<QLineF, 2> TwoUpSheet::cutMarks() const {
  const double fold = width_ / 2.0;
  return {QLineF(fold, 0, fold, kCutMarkLength),
          QLineF(fold, height_ - kCutMarkLength, fold, height_)};
}

}  // namespace almanor::report
