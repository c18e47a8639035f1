#pragma once
// A table frame: its heading texts and the virtualised rows of its bound
// table, with the engine's current row highlighted and its focused column
// as the current cell.

#include <QLabel>
#include <vector>

#include "host/desktop/frame_grid.h"
#include "host/desktop/frame_model.h"
#include "host/desktop/object_view.h"

namespace almanor::desktop {

class InputRouter;

class FrameView : public ObjectView {
 public:
  FrameView(form::FormObject& frame, QWidget* parent, InputRouter& router);
  void place(const PageScale& scale) override;
  void sync() override;
  bool shows(const form::FormObject& object) const override;
  void takeFocus(const form::FormObject& focus) override;
  void detach() override { model_->detach(); }

 private:
  struct Heading {
    form::FormObject* object;
    QLabel* label;
  };
  void click(int row, int column);
  void key(QKeyEvent* event);
  void hoverColumn(int column);
  form::FormObject& keyTarget() const;
  int focusColumn() const;
  int columnOf(const form::FormObject& object) const;

  InputRouter& router_;
  FrameModel* model_;  // the grid's
  FrameGrid* grid_;
  std::vector<Heading> headings_;
  int hovered_ = -1;
  std::int64_t shownRow_ = 0;
  int shownColumn_ = -1;
};

}  // namespace almanor::desktop
