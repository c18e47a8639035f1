/*
 * Refills the combo box from its callback just before the popup opens, and only when the items
 * differ.
 */
#include "host/desktop/drop_down_box.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace almanor::desktop {

void DropDownBox::showPopup() {
  const QStringList items = items_();
  QStringList current;
  for (int i = 0; i < count(); ++i) current << itemText(i);
  if (current != items) {
    const QSignalBlocker blocker(this);
    const QString text = lineEdit()->text();
    clear();
    addItems(items);
    // Text that matches no item gives index -1; setCurrentIndex may rewrite the line edit, so the
    // saved text goes back last.
    setCurrentIndex(static_cast<int>(items.indexOf(text)));
    lineEdit()->setText(text);
  }
  QComboBox::showPopup();
}

}  // namespace almanor::desktop
