#include "host/desktop/form_window.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include "host/desktop/desktop_session.h"
#include "host/desktop/form_menus.h"
#include "host/form/form.h"

namespace almanor::desktop {

namespace {
// How long a window manager may take to maximise a window.
constexpr int kWindowManagerWait = 300;
}  // namespace

FormWindow::FormWindow(DesktopSession& session, form::Form& form)
    : session_(session),
      form_(form),
      router_(session),
      scroll_(new QScrollArea(this)),
      page_(new PageView(form, router_, scroll_)),
      status_(new QLabel(this)),
      zoom_(toQt(form.formName())) {
  setObjectName(toQt(form.formName()));
  setWindowTitle(toQt(form.title()));
  if (form.window().dialog) setWindowFlag(Qt::Dialog);
  scroll_->setWidget(page_);
  scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scroll_->setFrameShape(QFrame::NoFrame);
  setCentralWidget(scroll_);
  status_->setObjectName(QStringLiteral("StatusLine"));
  statusBar()->addWidget(status_, 1);
  mode_ = new ModeIndicator(statusBar());
  statusBar()->setSizeGripEnabled(!form.window().dialog);
  if (!form.window().dialog) {
    addFormMenus(*this, session_);
    addZoomMenu(*this, zoom_, [this] { applyScale(); });
  }
  applyScale();
  resize(sizeAround(page_->size()));
}

QSize FormWindow::sizeAround(QSize page) const {
  const int menus = form_.window().dialog ? 0 : menuBar()->sizeHint().height();
  return {page.width(), page.height() + menus + statusBar()->sizeHint().height()};
}

FormWindow::~FormWindow() {
  router_.detach();
}

void FormWindow::detach() {
  router_.detach();
  hide();
  // The page goes once Qt is back in its loop: a widget of it may be the one
  // whose click closed the form. Until then nothing of it reads the form.
  page_->detach();
  page_->deleteLater();
  page_ = nullptr;
}

bool FormWindow::isEngineActive() const {
  return session_.engine().active() == &form_;
}

void FormWindow::command(int id) {
  // Later, not inside Qt's own event: the engine may close this window.
  QTimer::singleShot(0, this, [this, id] {
    if (!router_.attached()) return;
    session_.perform([this, id](form::Gestures& g) { return g.command(form_, id); });
  });
}

void FormWindow::showStatus(const QString& text) {
  status_->setText(text);
}

void FormWindow::placeDialog() {
  if (placed_ || !form_.window().dialog || !form_.window().place) return;
  placed_ = true;
  const PageScale oneToOne(logicalDpiX(), 1.0);
  const QRect place = oneToOne.rect(*form_.window().place);
  const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
  // The page as designed, with the status bar below it.
  resize(sizeAround(oneToOne.size(form_.pageSize())));
  move(screen.topLeft() + place.topLeft());
}

void FormWindow::syncWindow() {
  if (!router_.attached()) return;
  const form::WindowState& state = form_.window();
  const QString title = toQt(form_.title());
  if (windowTitle() != title) setWindowTitle(title);
  if (!state.visible) {
    if (isVisible()) hide();
    return;
  }
  placeDialog();
  if (state.minimized) {
    if (!isMinimized()) showMinimized();
  } else if (state.maximized && !state.dialog) {
    // A minimised window keeps its maximised flag: it counts as not shown.
    if (!isMaximized() || isMinimized() || !isVisible()) {
      showMaximized();
      // Without a window manager nobody maximises: then take the screen.
      QTimer::singleShot(kWindowManagerWait, this, [this] { takeScreenUnmanaged(); });
    }
  } else if (!isVisible() || isMinimized() || isMaximized()) {
    showNormal();
    applyScale();
  }
}

void FormWindow::takeScreenUnmanaged() {
  if (!router_.attached() || !form_.window().maximized || !screen()) return;
  const QRect screenArea = screen()->availableGeometry();
  if (frameGeometry().width() * 10 < screenArea.width() * 9) setGeometry(screenArea);
}

void FormWindow::syncContent() {
  if (!page_ || !form_.window().visible) return;
  mode_->showMode(form_.isEdit());
  page_->sync(isEngineActive());
}

QPixmap FormWindow::picture() {
  if (page_ && !isVisible()) {
    mode_->showMode(form_.isEdit());
    page_->sync(false);
  }
  return grab();
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The engine decides; a form that closes takes the window with it.
  event->ignore();
  if (router_.attached() && !session_.syncing()) command(form::MenuControlClose);
}

void FormWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (!router_.attached() || session_.syncing()) return;
  const form::WindowState& state = form_.window();
  if (event->type() == QEvent::WindowStateChange) {
    if (isMinimized() && !state.minimized)
      command(form::MenuControlMinimize);
    else if (isMaximized() && !state.maximized)
      command(form::MenuControlMaximize);
    else if (!isMinimized() && !isMaximized() && (state.minimized || state.maximized))
      command(form::MenuControlRestore);
  } else if (event->type() == QEvent::ActivationChange && isActiveWindow() && !isEngineActive()) {
    // The focus handed back from a closed box is no choice of the user's:
    // the engine's active window comes to the front again.
    if (session_.takeBoxHandBack()) {
      session_.raiseActive();
      return;
    }
    QTimer::singleShot(0, this, [this] {
      if (!router_.attached()) return;
      session_.perform([this](form::Gestures& g) { return g.activate(form_); });
    });
  }
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  applyScale();
}

void FormWindow::applyScale() {
  if (!page_) return;
  const double dpi = logicalDpiX();
  const PageScale scale = form_.window().dialog
                              ? PageScale(dpi, 1.0)
                              : zoom_.scale(dpi, form_.pageSize(), scroll_->maximumViewportSize());
  if (scale == page_->scale() && page_->size() == scale.size(form_.pageSize())) return;
  page_->setScale(scale);
}

}  // namespace almanor::desktop
