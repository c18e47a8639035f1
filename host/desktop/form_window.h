#pragma once
// The window of one form: its page (at the zoom the user chose, by default
// filling the window),
// its menus and a status bar with the engine's status line. Closing,
// minimising, maximising and activating it are asked of the engine, which
// may refuse: the window then stays as the engine has it.

#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QScrollArea>

#include "host/desktop/input_router.h"
#include "host/desktop/mode_indicator.h"
#include "host/desktop/page_view.h"
#include "host/desktop/zoom.h"

namespace almanor::form {
class Form;
}

namespace almanor::desktop {

class DesktopSession;

class FormWindow : public QMainWindow {
 public:
  FormWindow(DesktopSession& session, form::Form& form);
  ~FormWindow() override;

  form::Form& form() const { return form_; }
  PageView& page() const { return *page_; }
  InputRouter& router() { return router_; }
  // The form is closing: input ends, the window goes.
  void detach();

  // Title, visibility, size state and activation as the engine has them.
  void syncWindow();
  // Every object's widget, and the focus when this window is the active one.
  void syncContent();
  void showStatus(const QString& text);
  // The window as a picture; a hidden one as it would look when shown.
  QPixmap picture();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void command(int id);
  void applyScale();
  void placeDialog();
  // The window's size around its page: menus, page and status bar.
  QSize sizeAround(QSize page) const;
  void takeScreenUnmanaged();
  bool isEngineActive() const;

  DesktopSession& session_;
  form::Form& form_;
  InputRouter router_;
  QScrollArea* scroll_;
  PageView* page_;
  QLabel* status_;
  ModeIndicator* mode_;
  Zoom zoom_;
  bool placed_ = false;
};

}  // namespace almanor::desktop
