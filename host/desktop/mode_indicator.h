#pragma once
// The permanent part of a form window's status bar that names the form's
// mode: "View" while the form is out of edit mode, "Edit" while in it.

#include <QLabel>

class QStatusBar;

namespace almanor::desktop {

class ModeIndicator : public QLabel {
 public:
  explicit ModeIndicator(QStatusBar* bar);
  void showMode(bool edit);
};

}  // namespace almanor::desktop
