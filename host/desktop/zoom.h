#pragma once
// The zoom of a form's window: Fit, where the page fills the window (never
// smaller than designed), or a fixed scale of the page as designed. Each
// form's choice is kept in the user's settings under the form's name.

#include <QSize>
#include <QString>
#include <array>
#include <functional>

#include "host/desktop/page_scale.h"

class QMainWindow;

namespace almanor::desktop {

class Zoom {
 public:
  static constexpr double kFit = 0.0;
  static constexpr std::array<double, 5> kLevels = {kFit, 1.0, 1.25, 1.5, 2.0};

  // The form's stored choice; Fit when there is none.
  explicit Zoom(const QString& formName);
  double level() const { return level_; }
  // Chooses a level and stores it.
  void choose(double level);
  // The scale of a page of that size in `area` (pixels).
  PageScale scale(double logicalDpi, form::Size page, QSize area) const;

 private:
  QString key_;
  double level_ = kFit;
};

// The View menu with its Zoom entries, placed before the window's Record
// menu; `rescale` runs after each choice.
void addZoomMenu(QMainWindow& window, Zoom& zoom, const std::function<void()>& rescale);

}  // namespace almanor::desktop
