/*
 * Presents a frame's bound table to Qt as a read-only model with at least one row. The constructor
 * picks the columns once, while row count and cell texts come from the engine through table(),
 * which is asked afresh each time because the table may be closed or the model detached. The row
 * count is cached in rows_ and moves only in refresh(), so Qt sees it change inside a reset. Qt's
 * rows count from 0, the engine's from 1.
 */
#include "host/desktop/frame_model.h"

#include <algorithm>

#include "host/desktop/object_view.h"
#include "host/form/bound_table.h"
#include "host/form/data_model.h"
#include "host/form/form.h"

namespace almanor::desktop {

FrameModel::FrameModel(form::FormObject& frame) : frame_(frame) {
  for (const auto& child : frame.children())
    if (child->kind() == form::ObjectKind::Record) record_ = child.get();
  if (record_) {
    for (const auto& child : record_->children())
      if (child->kind() == form::ObjectKind::Field) columns_.push_back(child.get());
    // Columns run from left to right whatever the order of the children; fields at the same x keep
    // their child order.
    std::stable_sort(columns_.begin(), columns_.end(),
                     [](const form::FormObject* a, const form::FormObject* b) {
                       return a->rect().x < b->rect().x;
                     });
  }
  if (const form::BoundTable* t = table())
    rows_ = static_cast<int>(std::max<std::int64_t>(1, t->rowCount()));
}

// Null once detached, before the frame is touched, and also for a table that is not open; callers
// then fall back to one blank row.
form::BoundTable* FrameModel::table() const {
  if (!attached_) return nullptr;
  form::BoundTable* t = frame_.form().data().tableOf(frame_);
  return t && t->isOpen() ? t : nullptr;
}

std::int64_t FrameModel::currentRow() const {
  const form::BoundTable* t = table();
  return t ? t->currentRow() : 1;
}

void FrameModel::refresh() {
  const form::BoundTable* t = table();
  const int rows = t ? static_cast<int>(std::max<std::int64_t>(1, t->rowCount())) : 1;
  // A reset makes a view drop its current index, so whoever calls this has to set it again.
  if (rows != rows_) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
    return;
  }
  // Without columns the last index would have column -1, so nothing is announced.
  if (!columns_.empty())
    emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1), {Qt::DisplayRole});
}

int FrameModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int FrameModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QString FrameModel::cell(int row, int column) const {
  if (!table()) return {};
  // Qt's row 0 is the engine's row 1.
  return toQt(columns_[static_cast<std::size_t>(column)]->displayTextAt(row + 1));
}

QVariant FrameModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return cell(index.row(), index.column());
  if (role == Qt::TextAlignmentRole) {
    // Numbers stand at the right of their column: a column that lies mostly
    // outside the frame, as the main window's TaskNo, shows none of them.
    const auto type = columns_[static_cast<std::size_t>(index.column())]->valueType();
    const bool number = type == FieldType::Number || type == FieldType::Short;
    return QVariant((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  }
  if (role == Qt::ToolTipRole) {
    // The column's hint, else the frame's.
    const std::string& column = columns_[static_cast<std::size_t>(index.column())]->hint();
    const std::string& hint = column.empty() ? frame_.hint() : column;
    return hint.empty() ? QVariant() : QVariant(toQt(hint));
  }
  return {};
}

QVariant FrameModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
      section >= columnCount())
    return QAbstractTableModel::headerData(section, orientation, role);
  return toQt(columns_[static_cast<std::size_t>(section)]->name());
}

}  // namespace almanor::desktop
