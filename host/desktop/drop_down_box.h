#pragma once
// An editable combo box that asks for its items each time it opens: a
// drop-down list reads its items when asked.

#include <QComboBox>
#include <functional>

namespace almanor::desktop {

class DropDownBox : public QComboBox {
 public:
  explicit DropDownBox(std::function<QStringList()> items) : items_(std::move(items)) {
    setEditable(true);
  }
  void showPopup() override;

 private:
  std::function<QStringList()> items_;
};

}  // namespace almanor::desktop
