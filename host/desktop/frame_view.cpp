/*
 * Joins a form's table frame to its grid and model, in both directions. Clicks, keys and hovering
 * come from the grid, are matched to a field of the record and go to the router; the current row
 * and focused column come back in sync(), which alone moves the grid's current cell. place() lays
 * out headings, rows and columns from the form's own coordinates. The model's columns, the grid's
 * columns and hovered_ share one index, from left to right.
 */
#include "host/desktop/frame_view.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "host/desktop/input_filter.h"
#include "host/desktop/input_router.h"
#include "host/desktop/key_names.h"
#include "host/form/form.h"

namespace almanor::desktop {

FrameView::FrameView(form::FormObject& frame, QWidget* parent, InputRouter& router)
    : ObjectView(frame, new QFrame(parent)),
      router_(router),
      model_(new FrameModel(frame)),
      grid_(new FrameGrid(widget(),
                          {[this](int r, int c) { click(r, c); }, [this](QKeyEvent* e) { key(e); },
                           [this](int c) { hoverColumn(c); }})) {
  // The frame's area holds the headings and, below them, the rows: the
  // rows' view bears the frame's name.
  widget()->setObjectName(QString());
  static_cast<QFrame*>(widget())->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
  grid_->setFrameShape(QFrame::NoFrame);
  grid_->setObjectName(toQt(frame.name()));
  // The grid owns the model from here on, so the two go together.
  model_->setParent(grid_);
  grid_->setModel(model_);
  new InputFilter(widget(), frame, router, KeyContext::Grid, InputFilter::Hover);
  for (const auto& child : frame.children()) {
    if (child->kind() != form::ObjectKind::Text && child->kind() != form::ObjectKind::Label)
      continue;
    auto* label = new QLabel(widget());
    label->setObjectName(toQt(child->name()));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The mouse passes through a heading to the frame's widget beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    headings_.push_back({child.get(), label});
  }
}

void FrameView::place(const PageScale& scale) {
  ObjectView::place(scale);
  const form::FormObject* record = model_->record();
  const form::Rect row = record ? record->rect() : form::Rect{0, 0, object().rect().w, 210};
  const auto& columns = model_->columns();
  const int left = columns.empty() ? 0 : columns.front()->rect().x;
  // The first column's x is added to the record's, so the grid begins at the first field and not
  // at the record's edge.
  const QPoint origin(scale.x(row.x + left), scale.y(row.y));
  grid_->setGeometry(QRect(origin, widget()->size() - QSize(origin.x(), origin.y())));
  // Rows keep the height of their text: a list taller than designed shows more.
  grid_->verticalHeader()->setDefaultSectionSize(std::max(1, scale.px(row.h)));
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // A column reaches to the next one, the last to the end of the row.
    const form::Rect r = columns[i]->rect();
    // With columns at 0, 100 and 250, the last 100 wide, in a row 400 wide, the ends are 100, 250
    // and max(350, 400) = 400.
    const int end = i + 1 < columns.size() ? columns[i + 1]->rect().x : std::max(r.x + r.w, row.w);
    // The difference of two scaled edges, not a scaled width: rounding then does not add up from
    // column to column.
    grid_->setColumnWidth(static_cast<int>(i), std::max(1, scale.x(end) - scale.x(r.x)));
  }
  for (const Heading& h : headings_) h.label->setGeometry(scale.rect(h.object->rect()));
}

// The focus may lie on an object inside a field; that counts as the field's column.
int FrameView::columnOf(const form::FormObject& object) const {
  const auto& columns = model_->columns();
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i] == &object || columns[i]->contains(object)) return static_cast<int>(i);
  return -1;
}

int FrameView::focusColumn() const {
  const form::FormObject* focus = object().form().focus();
  return focus ? columnOf(*focus) : -1;
}

// A key goes to the focused column, else to the first one, and to the frame itself only if the
// record has no fields.
form::FormObject& FrameView::keyTarget() const {
  const int column = focusColumn();
  if (column >= 0) return *model_->columns()[static_cast<std::size_t>(column)];
  if (!model_->columns().empty()) return *model_->columns().front();
  return object();
}

void FrameView::click(int row, int column) {
  // A click that arrives while the engine's state is being copied to the widgets is dropped.
  if (router_.syncing()) return;
  form::FormObject& target = column >= 0 && column < static_cast<int>(model_->columns().size())
                                 ? *model_->columns()[static_cast<std::size_t>(column)]
                                 : object();
  // A click on the current row is a click "on the current row" (row 0): so
  // is the blank row of an empty table, which holds no record number.
  const std::int64_t clicked = row >= 0 ? row + 1 : 0;
  // With row 5 current, a click on grid row 4 gives 5 and is sent as 0, while one on grid row 6 is
  // sent as 7. A click below the rows has row -1 and is sent as 0 too.
  router_.click(target, clicked == model_->currentRow() ? 0 : clicked);
}

void FrameView::key(QKeyEvent* event) {
  // Mapped keys come first, so a key with both a name and a text is sent once, by its name.
  if (const auto name = mappedKey(*event, KeyContext::Grid)) {
    router_.key(keyTarget(), *name);
    return;
  }
  const QString text = event->text();
  // Control characters and keys without text end here unsent.
  if (!text.isEmpty() && text.at(0).isPrint()) router_.key(keyTarget(), fromQt(text));
}

void FrameView::hoverColumn(int column) {
  const auto& columns = model_->columns();
  // The old column is left before the new one is entered, so the router never has two columns of
  // this frame hovered.
  if (hovered_ >= 0) router_.unhover(*columns[static_cast<std::size_t>(hovered_)]);
  hovered_ = column >= 0 && column < static_cast<int>(columns.size()) ? column : -1;
  if (hovered_ >= 0) router_.hover(*columns[static_cast<std::size_t>(hovered_)]);
}

void FrameView::sync() {
  ObjectView::sync();
  for (const Heading& h : headings_) {
    const QString text = toQt(h.object->text());
    if (h.label->text() != text) h.label->setText(text);
    h.label->setVisible(h.object->visible());
  }
  // Before the current cell is set: a changed row count resets the model and clears the grid's
  // current index, which the comparison below then finds different and restores.
  model_->refresh();
  const std::int64_t row = model_->currentRow();
  grid_->setLit(focusColumn() >= 0);
  // Without a focused column the current cell sits in the first one; setLit above has already
  // taken the full highlight away.
  const int column = std::max(0, focusColumn());
  const QModelIndex current = model_->index(static_cast<int>(row - 1), column);
  if (grid_->currentIndex() != current) {
    grid_->selectionModel()->setCurrentIndex(
        current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  // Scroll to the current row only when it moved: the wheel may look elsewhere.
  if (row != shownRow_ || column != shownColumn_) grid_->scrollTo(current);
  // They start at 0 and -1, which no row or column here equals, so the first sync scrolls.
  shownRow_ = row;
  shownColumn_ = column;
}

bool FrameView::shows(const form::FormObject& object) const {
  return &object == &this->object() || this->object().contains(object);
}

// Whichever object inside the frame has the focus, the grid takes the keyboard; sync() picks the
// cell.
void FrameView::takeFocus(const form::FormObject&) {
  if (!grid_->hasFocus()) grid_->setFocus(Qt::OtherFocusReason);
}

}  // namespace almanor::desktop
