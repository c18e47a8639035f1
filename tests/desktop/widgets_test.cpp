// What the windows show: a widget per object under the engine's names, with
// the engine's texts, values, rows and visibility.

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QWheelEvent>

#include "desk_fixture.h"
#include "host/form/engine.h"

namespace almanor::desktop::test {
namespace {

// Each test fills the table with makeItems, opens the form over it, and compares the Qt widgets,
// looked up by object name, with what the form engine holds. A change made on the engine's side,
// such as a colour, a hidden object or a new current record, is followed by session_->resync()
// before the widgets are read again; a check placed before that call would see the old display.
// The wheel test goes the other way: it changes only the view and checks that a resync leaves it
// alone.
class WidgetsTest : public DeskTest {};

TEST_F(WidgetsTest, EveryObjectHasItsWidgetShowingTheEngine) {
  makeItems(3);
  open();
  EXPECT_EQ(widget<QLineEdit>("Title_Entry")->text(), "Item 1");
  EXPECT_EQ(widget<QLabel>("Title_Label")->text(), "Title : ");
  EXPECT_NE(widget<QLineEdit>("Code"), nullptr);
  EXPECT_NE(widget<QComboBox>("Choice"), nullptr);
  EXPECT_NE(widget<QTextEdit>("Notes"), nullptr);
  EXPECT_NE(widget<QRadioButton>("Large"), nullptr);
  EXPECT_EQ(widget<QLabel>("Name_Heading")->text(), "Name");
  EXPECT_EQ(widget<QLabel>("Count_Text")->text(), "0");
  EXPECT_FALSE(widget<QToolButton>("Count_Button")->icon().isNull());
  EXPECT_EQ(widget<QToolButton>("Ask_Button")->text(), "Ask");

  auto* list = widget<QTableView>("LIST");
  ASSERT_EQ(list->model()->rowCount(), 3);
  // Model rows and columns count from zero: (1, 0) is the first column of the second record.
  EXPECT_EQ(list->model()->index(1, 0).data().toString(), "Item 2");
  EXPECT_EQ(list->model()->index(2, 1).data().toString(), "3");
  EXPECT_EQ(list->currentIndex().row(), 0);
  // The rows begin where the frame's record lies, below the headings.
  EXPECT_GE(list->geometry().top(), widget<QLabel>("Name_Heading")->geometry().bottom());

  // isVisibleTo asks whether the label would show if the window did, so the result does not depend
  // on the window being on screen.
  EXPECT_FALSE(widget<QLabel>("Secret_Text")->isVisibleTo(&window(*form_)));
  obj("Secret_Text").setVisible(true);
  session_->resync();
  EXPECT_TRUE(widget<QLabel>("Secret_Text")->isVisibleTo(&window(*form_)));
}

TEST_F(WidgetsTest, EditRegionsTakeTheColoursTheFormSets) {
  makeItems(3);
  open();
  auto* entry = widget<QLineEdit>("Title_Entry");
  // The second colour shows that one already set is replaced, not merely that the first one
  // arrives.
  for (const form::Color color : {form::Color::lightBlue(), form::Color::white()}) {
    obj("Title.Title_Entry").setColor(color);
    session_->resync();
    // A QColor made from a QRgb ignores the alpha bits, so the colours are compared as opaque.
    EXPECT_EQ(entry->palette().color(QPalette::Base), QColor(static_cast<QRgb>(color.rgb)));
  }
}

TEST_F(WidgetsTest, AnEmptyTableShowsOneBlankRow) {
  makeItems(0);
  open();
  auto* list = widget<QTableView>("LIST");
  ASSERT_EQ(list->model()->rowCount(), 1);
  EXPECT_EQ(list->model()->index(0, 0).data().toString(), "");
}

TEST_F(WidgetsTest, HiddenFormsHaveNoVisibleWindowUntilShown) {
  makeItems(3);
  form::Form& shown = open();
  form::Form& hidden = open({.hidden = true});
  EXPECT_TRUE(window(shown).isVisible());
  EXPECT_FALSE(window(hidden).isVisible());
  // Moving to a hidden form is enough to show it; the window follows at the resync, as it does for
  // hide().
  hidden.self().moveto();
  session_->resync();
  EXPECT_TRUE(window(hidden).isVisible());
  hidden.hide();
  session_->resync();
  EXPECT_FALSE(window(hidden).isVisible());
}

TEST_F(WidgetsTest, AMaximisedWindowScalesThePageUpButNeverDown) {
  makeItems(3);
  open({.maximized = true});
  FormWindow& w = window(*form_);
  // The page's size at this window's resolution with a fit of 1.0, the lower bound for the scaled
  // page.
  const QSize designed = PageScale(w.logicalDpiX(), 1.0).size(form_->pageSize());
  EXPECT_TRUE(w.isMaximized());
  EXPECT_GE(w.page().width(), designed.width());
  EXPECT_GE(w.page().scale().fit(), 1.0);
  EXPECT_LE(w.page().width(), w.centralWidget()->width());
  EXPECT_LE(w.page().height(), w.centralWidget()->height());
}

TEST_F(WidgetsTest, AFrameOverThousandsOfRowsStaysQuick) {
  makeItems(5000);
  open();
  auto* list = widget<QTableView>("LIST");
  EXPECT_EQ(list->model()->rowCount(), 5000);
  QElapsedTimer timer;
  // Only the jump to the last record and its resync are timed, not making 5000 records or opening
  // the form.
  timer.start();
  form_->end(obj("LIST"));
  session_->resync();
  EXPECT_LT(timer.elapsed(), 1000);
  EXPECT_EQ(list->currentIndex().row(), 4999);
  EXPECT_EQ(list->model()->index(4999, 0).data().toString(), "Item 5000");
  // A row scrolled out of sight has its rectangle outside the viewport, so this proves that the
  // view followed the record.
  EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(list->currentIndex())));
}

TEST_F(WidgetsTest, TheWheelScrollsTheRowsAndLeavesTheRecordWhereItIs) {
  makeItems(50);
  open();
  auto* list = widget<QTableView>("LIST");
  const QPoint at = list->viewport()->rect().center();
  // Qt counts 120 units to a wheel notch, so -360 is three notches towards the later rows.
  QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), {}, QPoint(0, -360), Qt::NoButton, {},
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(list->viewport(), &wheel);
  EXPECT_GT(list->verticalScrollBar()->value(), 0);
  const int scrolled = list->verticalScrollBar()->value();
  session_->resync();  // the engine's row did not move: the view stays where the wheel put it
  EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
  EXPECT_EQ(form_->recNo(obj("LIST")), 1);
}

}  // namespace
}  // namespace almanor::desktop::test
