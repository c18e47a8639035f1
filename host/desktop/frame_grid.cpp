/*
 * Turns mouse and key events on a table view into calls of the three functions in its Input, and
 * keeps Qt from acting on those events itself, so no click or key moves the current cell here.
 * Wheel turns and other events still go to QTableView. The highlight colours, read once in the
 * constructor, are what setLit switches between to show whether the list has the focus.
 */
#include "host/desktop/frame_grid.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace almanor::desktop {

FrameGrid::FrameGrid(QWidget* parent, Input input) : QTableView(parent), input_(std::move(input)) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // Qt's own minimum would widen narrow columns and rows at a small zoom; 1 lets them take the
  // size they are given.
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setShowGrid(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setWordWrap(false);
  // Without tracking Qt sends moves only while a button is down, and hoverColumn would miss the
  // bare pointer.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  setTabKeyNavigation(false);
  // Read before the first setLit, which overwrites these same palette roles.
  lit_ = palette().color(QPalette::Active, QPalette::Highlight);
  litText_ = palette().color(QPalette::Active, QPalette::HighlightedText);
  setLit(false);
}

void FrameGrid::setLit(bool lit) {
  if (lit == isLit_) return;
  isLit_ = lit;
  // The current row of a list without the focus is marked, not lit: a
  // tint of the highlight over the rows' colour, in any theme.
  QPalette p = palette();
  const QColor back = lit ? lit_ : marked();
  const QColor text = lit ? litText_ : p.color(QPalette::Active, QPalette::Text);
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::Highlight, back);
    p.setColor(group, QPalette::HighlightedText, text);
  }
  setPalette(p);
}

// Goes a quarter of the way from the base colour to the highlight, channel by channel: a base red
// of 1.0 and a highlight red of 0.2 give 1.0 + (0.2 - 1.0) * 0.25 = 0.8.
QColor FrameGrid::marked() const {
  constexpr double kTint = 0.25;
  const QColor base = palette().color(QPalette::Active, QPalette::Base);
  const auto mix = [](double a, double b) { return a + (b - a) * kTint; };
  return QColor::fromRgbF(static_cast<float>(mix(base.redF(), lit_.redF())),
                          static_cast<float>(mix(base.greenF(), lit_.greenF())),
                          static_cast<float>(mix(base.blueF(), lit_.blueF())));
}

bool FrameGrid::viewportEvent(QEvent* event) {
  switch (event->type()) {
    // Qt delivers the second press of a double click as the double click
    // alone: for the engine it is one more click.
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return true;
      const QPoint at = mouse->position().toPoint();
      const QModelIndex index = indexAt(at);
      // Below the last row there is no index, yet the column is still found from x; right of the
      // last column it is -1 as well.
      const int column = index.isValid() ? index.column() : columnAt(at.x());
      input_.click(index.isValid() ? index.row() : -1, column);
      return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      if (event->type() == QEvent::MouseMove) {
        const int column = columnAt(static_cast<QMouseEvent*>(event)->position().toPoint().x());
        // Reported on a change of column only, not for every pixel moved.
        if (column != hovered_) {
          hovered_ = column;
          input_.hoverColumn(column);
        }
      }
      return true;  // no rubber band selection: the engine keeps the row
    }
    case QEvent::Leave:
      if (hovered_ != -1) {
        hovered_ = -1;
        input_.hoverColumn(-1);
      }
      return QTableView::viewportEvent(event);
    default:
      return QTableView::viewportEvent(event);
  }
}

void FrameGrid::keyPressEvent(QKeyEvent* event) {
  input_.key(event);
}

}  // namespace almanor::desktop
