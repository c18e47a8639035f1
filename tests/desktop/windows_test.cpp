// The windows' own controls: menus, the folder command, dialogs and the
// Window menu's list of windows, each through the engine.

#include <QAbstractScrollArea>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>

#include "desk_fixture.h"
#include "host/desktop/help_menu.h"
#include "host/form/engine.h"

namespace almanor::desktop::test {
namespace {

// Drives the windows through their own controls and checks what the form engine makes of it. The
// helpers form a chain: menu() finds a menu by object name in a form's menu bar, entry() picks an
// action from it by the start of its text, and trigger() fires the action and lets the events
// settle before the test looks at the result. Three records are made before each test, which the
// record numbers expected below rely on.
class WindowsTest : public DeskTest {
 protected:
  void SetUp() override { makeItems(3); }
  QMenu* menu(const form::Form& form, const char* name) {
    QMenu* found = window(form).menuBar()->findChild<QMenu*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QAction* entry(QMenu* menu, const QString& startsWith) {
    emit menu->aboutToShow();
    for (QAction* a : menu->actions())
      if (a->text().remove('&').startsWith(startsWith)) return a;
    ADD_FAILURE() << "no menu entry " << startsWith.toStdString();
    return nullptr;
  }
  void trigger(QAction* action) {
    ASSERT_NE(action, nullptr);
    action->trigger();
    settle();
  }
};

TEST_F(WindowsTest, TheEditAndRecordMenusGiveTheEnginesActions) {
  form::Form& form = open();
  trigger(entry(menu(form, "EditMenu"), "Edit Mode"));
  EXPECT_TRUE(form.isEdit());
  form.moveTo("LIST.ListRecord.Name");
  trigger(entry(menu(form, "RecordMenu"), "Last"));
  // With three records, Last lands on 3 and Prior then steps back to 2.
  EXPECT_EQ(form.recNo(form.obj("LIST")), 3);
  trigger(entry(menu(form, "RecordMenu"), "Prior"));
  EXPECT_EQ(form.recNo(form.obj("LIST")), 2);
}

TEST_F(WindowsTest, TheWindowMenuListsTheShownWindowsAndActivatesOne) {
  form::Form& first = open();
  form::Form& second = open();
  open({.hidden = true});
  // The hidden form was opened last, yet the second one stays active.
  EXPECT_EQ(session_->engine().active(), &second);
  QMenu* windows = menu(second, "WindowMenu");
  emit windows->aboutToShow();
  int listed = 0;
  // Entries carry a number before the title, as in "1 Desk", so the windows are counted by how the
  // text ends.
  for (QAction* a : windows->actions()) listed += a->text().endsWith("Desk") ? 1 : 0;
  EXPECT_EQ(listed, 2);  // the hidden one is no window to the user
  trigger(entry(windows, "1 Desk"));
  EXPECT_EQ(session_->engine().active(), &first);
}

TEST_F(WindowsTest, MinimisingAndRestoringGoThroughTheEngine) {
  form::Form& form = open();
  // The change is made on the Qt window and read back from the engine's form, so it has to travel
  // from the window to the engine.
  window(form).showMinimized();
  settle();
  EXPECT_TRUE(form.window().minimized);
  window(form).showNormal();
  settle();
  EXPECT_FALSE(form.window().minimized);
  EXPECT_FALSE(window(form).isMinimized());
}

TEST_F(WindowsTest, TheFolderCommandListsTheTables) {
  form::Form& form = open();
  trigger(entry(menu(form, "FileMenu"), "Folder"));
  QListWidget* folder = nullptr;
  // The folder is a top-level widget and not a child of the form's window, so it is searched for
  // among all of the application's windows.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "Folder" && w->isVisible()) folder = qobject_cast<QListWidget*>(w);
  ASSERT_NE(folder, nullptr);
  // MatchEndsWith lets something stand before the name and, without MatchCaseSensitive, ignores
  // case.
  EXPECT_FALSE(folder->findItems("ITEMS.DB", Qt::MatchEndsWith).isEmpty());
}

// A dialog stands at its place, as large as its page with the status bar
// below it: nothing of the page is cut off or scrolled.
TEST_F(WindowsTest, ADialogIsAWindowOfItsOwnAtItsPlaceShowingItsWholePage) {
  form::Form& dialog = open({.dialog = true, .place = form::Rect{1440, 720, 2880, 1440}});
  FormWindow& w = window(dialog);
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(w.isMaximized());
  EXPECT_TRUE(w.windowFlags() & Qt::Dialog);
  const double dpi = w.logicalDpiX();
  // The place is given in units of 1440 to the inch: x 1440 is one inch and y 720 half an inch, so
  // at 96 dpi the window stands 96 pixels right of and 48 below the corner of the usable screen.
  EXPECT_EQ(w.pos() - w.screen()->availableGeometry().topLeft(),
            QPoint(qRound(dpi), qRound(dpi / 2)));
  EXPECT_EQ(w.page().size(), PageScale(dpi, 1.0).size(dialog.pageSize()));
  auto* scroll = qobject_cast<QAbstractScrollArea*>(w.centralWidget());
  ASSERT_NE(scroll, nullptr);
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
  // A viphport smaller than the page would cut it off, a larger one would leave a margin; only
  // equal sizes pass.
  EXPECT_EQ(scroll->viewport()->size(), w.page().size());
  EXPECT_TRUE(w.statusBar()->isVisible());
  // QRect::bottom() is the last row inside the rectangle, so a status bar directly below the page
  // passes.
  EXPECT_GE(w.statusBar()->geometry().top(), scroll->geometry().bottom());
}

}  // namespace
}  // namespace almanor::desktop::test
