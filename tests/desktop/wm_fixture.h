#pragma once
// The real forms in a desktop session under a real window manager: clicks
// go through the X server, and a window counts as in front once the window
// manager has it active and on top.

#include <QMenu>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <sstream>

#include "real_forms_fixture.h"
#include "wm_display.h"

namespace almanor::desktop::test {

using Clock = std::chrono::steady_clock;
// The window manager answers within milliseconds; this is for a loaded machine.
constexpr auto kFrontDeadline = std::chrono::seconds(5);

// Counts the mouse releases Qt delivers.
class ReleaseCount : public QObject {
 public:
  int count = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) ++count;
    return false;
  }
};

class WindowManagerTest : public RealFormsTest {
 protected:
  void SetUp() override {
    if (const char* missing = std::getenv("ALMANOR_TEST_WM_MISSING"))
      GTEST_SKIP() << "no window manager to test under: " << missing;
    boxes_.pressWith([this](QWidget* widget, QPoint at) { press(widget, at); });
    RealFormsTest::SetUp();
    // The window manager has the planner in front before the first click.
    ASSERT_TRUE(engineActiveInFront());
  }

  // The user's click, through the X server: the window manager sees it too.
  void press(QWidget* widget, QPoint at) override {
    // As the user sees it: the window shown, where the window manager put it.
    auto deadline = Clock::now() + kFrontDeadline;
    const QWindow* shown = widget->window()->windowHandle();
    while (!(shown && shown->isExposed()) && Clock::now() < deadline) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      shown = widget->window()->windowHandle();
    }
    ReleaseCount releases;
    QApplication::instance()->installEventFilter(&releases);
    const QPoint global = widget->mapToGlobal(at);
    ASSERT_TRUE(probe_.click(global.x(), global.y()));
    deadline = Clock::now() + kFrontDeadline;
    while (releases.count == 0 && Clock::now() < deadline)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::instance()->removeEventFilter(&releases);
    EXPECT_GT(releases.count, 0) << "the click reached no window of the planner";
  }

  // Waits until the window manager has `window` active and on top of every
  // other window.
  ::testing::AssertionResult inFront(QWidget* window) {
    if (!window) return ::testing::AssertionFailure() << "no window";
    const auto wanted = static_cast<std::uint32_t>(window->winId());
    std::optional<std::uint32_t> active;
    std::vector<std::uint32_t> stack;
    const auto deadline = Clock::now() + kFrontDeadline;
    do {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      active = probe_.activeWindow();
      stack = probe_.stacking();
      const bool shown = window->windowHandle() && window->windowHandle()->isExposed();
      std::erase_if(stack, [](std::uint32_t id) { return !onScreen(id); });
      if (shown && active == wanted && !stack.empty() && stack.back() == wanted)
        return ::testing::AssertionSuccess();
    } while (Clock::now() < deadline);
    std::ostringstream seen;
    seen << "wanted \"" << window->windowTitle().toStdString()
         << "\" in front; active: " << titleOf(active.value_or(0))
         << ", on top: " << titleOf(stack.empty() ? 0 : stack.back());
    return ::testing::AssertionFailure() << seen.str();
  }
  ::testing::AssertionResult engineActiveInFront() {
    const form::Form* active = session_->engine().active();
    if (!active) return ::testing::AssertionFailure() << "the engine has no active window";
    return inFront(session_->windowOf(*active));
  }
  // A window of the planner that is shown and not an icon: the stacking
  // list keeps icons in their place.
  static bool onScreen(std::uint32_t id) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->internalWinId() && static_cast<std::uint32_t>(w->winId()) == id)
        return w->isVisible() && !w->isMinimized();
    return true;
  }
  static std::string titleOf(std::uint32_t id) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->internalWinId() && static_cast<std::uint32_t>(w->winId()) == id)
        return "\"" + w->windowTitle().toStdString() + "\"";
    return id ? "another window" : "none";
  }
  template <class W>
  static W* shownTopLevel() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* found = qobject_cast<W*>(w); found && found->isVisible()) return found;
    return nullptr;
  }
  QAction* menuEntry(QWidget* window, const char* menuName, const QString& text) {
    auto* menu = window->findChild<QMenu*>(QString::fromLatin1(menuName));
    if (!menu) return nullptr;
    emit menu->aboutToShow();
    for (QAction* a : menu->actions()) {
      const QString shown = a->text().remove('&');
      if (shown == text || shown.section(' ', 1) == text) return a;  // "2 Almanor Reports"
    }
    return nullptr;
  }

  WindowManagerProbe probe_{std::getenv("DISPLAY") ? std::getenv("DISPLAY") : ""};
};

}  // namespace almanor::desktop::test
