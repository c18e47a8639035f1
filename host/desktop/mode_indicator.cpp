#include "host/desktop/mode_indicator.h"

#include <QStatusBar>

namespace almanor::desktop {

ModeIndicator::ModeIndicator(QStatusBar* bar) : QLabel(bar) {
  setObjectName(QStringLiteral("ModeIndicator"));
  setAlignment(Qt::AlignCenter);
  // As wide as the wider word, so that the bar does not shift at a change.
  setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Edit View")));
  bar->addPermanentWidget(this);
  showMode(false);
}

void ModeIndicator::showMode(bool edit) {
  const QString text = edit ? QStringLiteral("Edit") : QStringLiteral("View");
  if (this->text() != text) setText(text);
}

}  // namespace almanor::desktop
