/*
 * Keeps one form's zoom level and turns it into a page scale. The constructor reads the level
 * stored for the form, choose() replaces and stores it, and scale() works out the factors when
 * asked, so a Fit page follows its area once the caller scales again. addZoomMenu() ties checkable
 * entries to choose() and then to the caller's rescale.
 */
#include "host/desktop/zoom.h"

#include <QActionGroup>
#include <QMainWindow>
#include <QMenuBar>

#include "host/desktop/desktop_settings.h"

namespace almanor::desktop {
namespace {

// Exact comparison works because the levels are fractions that a double holds without rounding.
bool known(double level) {
  for (double l : Zoom::kLevels)
    if (l == level) return true;
  return false;
}

QString textOf(double level) {
  if (level == Zoom::kFit) return QObject::tr("&Fit");
  return QStringLiteral("&%1%").arg(static_cast<int>(std::lround(level * 100)));
}

// How far a page of that length fits into an area, never below its size as designed.
double fitOf(double page, int area) {
  return page > 0 ? std::max(1.0, area / page) : 1.0;
}

}  // namespace

Zoom::Zoom(const QString& formName) : key_(QStringLiteral("zoom/") + formName) {
  bool ok = false;
  const double stored = desktopSettings().value(key_).toDouble(&ok);
  if (ok && known(stored)) level_ = stored;
}

void Zoom::choose(double level) {
  if (!known(level)) return;
  level_ = level;
  desktopSettings().setValue(key_, level);
}

PageScale Zoom::scale(double logicalDpi, form::Size page, QSize area) const {
  if (level_ != kFit) return PageScale(logicalDpi, level_);
  const double perTwip = logicalDpi / PageScale::kTwipsPerInch;
  // Width and height get separate factors: a page of 800 by 600 pixels in an area of 1000 by 540
  // gives 1.25 and 1.0.
  return PageScale(logicalDpi, fitOf(page.w * perTwip, area.width()),
                   fitOf(page.h * perTwip, area.height()));
}

void addZoomMenu(QMainWindow& window, Zoom& zoom, const std::function<void()>& rescale) {
  auto* view = new QMenu(QObject::tr("&View"), &window);
  view->setObjectName(QStringLiteral("ViewMenu"));
  QMenu* levels = view->addMenu(QObject::tr("&Zoom"));
  levels->setObjectName(QStringLiteral("ZoomMenu"));
  auto* group = new QActionGroup(levels);
  for (double level : Zoom::kLevels) {
    QAction* action = levels->addAction(textOf(level));
    action->setCheckable(true);
    action->setChecked(level == zoom.level());
    group->addAction(action);
    // `zoom` is held by reference and must outlive the menu; choosing first lets rescale see the
    // new level.
    QObject::connect(action, &QAction::triggered, levels, [&zoom, level, rescale] {
      zoom.choose(level);
      rescale();
    });
  }
  const auto* record = window.menuBar()->findChild<QMenu*>(QStringLiteral("RecordMenu"));
  // Without a Record menu the null action puts View last.
  window.menuBar()->insertMenu(record ? record->menuAction() : nullptr, view);
}

}  // namespace almanor::desktop
