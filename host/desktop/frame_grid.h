#pragma once
// The table view of a table frame: rows the height of the frame's record,
// columns where its fields lie, the heading texts above them. Every click
// and key goes to the engine; the current row and cell are the engine's.

#include <QTableView>
#include <functional>

namespace almanor::desktop {

class FrameGrid : public QTableView {
 public:
  struct Input {
    std::function<void(int row, int column)> click;  // 0-based; row -1 below the rows
    std::function<void(QKeyEvent* event)> key;
    std::function<void(int column)> hoverColumn;  // -1 off the columns
  };
  explicit FrameGrid(QWidget* parent, Input input);
  // Lights the current row while the frame has the engine's focus.
  void setLit(bool lit);

 protected:
  bool viewportEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }

 private:
  QColor marked() const;

  Input input_;
  int hovered_ = -1;
  QColor lit_;
  QColor litText_;
  bool isLit_ = true;  // so that the first setLit(false) paints
};

}  // namespace almanor::desktop
