#pragma once
// The rows of a table frame as Qt reads them: one row a record of the
// frame's bound table (an empty table shows one blank row), one column a
// field of the frame's record, each cell in its field's display format.
// Only the rows on screen are ever read.

#include <QAbstractTableModel>
#include <vector>

#include "host/form/form_object.h"

namespace almanor::form {
class BoundTable;
}

namespace almanor::desktop {

class FrameModel : public QAbstractTableModel {
 public:
  explicit FrameModel(form::FormObject& frame);

  const std::vector<form::FormObject*>& columns() const { return columns_; }
  form::FormObject* record() const { return record_; }
  // The engine's current row, 1-based.
  std::int64_t currentRow() const;
  // Reads the engine again: a changed row count resets, else every cell
  // counts as changed (the view redraws only what it shows).
  void refresh();
  void detach() { attached_ = false; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  form::BoundTable* table() const;
  QString cell(int row, int column) const;

  form::FormObject& frame_;
  form::FormObject* record_ = nullptr;
  std::vector<form::FormObject*> columns_;
  int rows_ = 1;
  bool attached_ = true;
};

}  // namespace almanor::desktop
