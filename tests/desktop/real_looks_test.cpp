// The real forms as the user sees them: the planner's page filling a large
// window, the date picker whole in its window, a new record's name ready to
// be typed over.

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QScrollBar>
#include <QStatusBar>

#include "real_forms_fixture.h"

namespace almanor::desktop::test {
namespace {

class RealLooksTest : public RealFormsTest {};

TEST_F(RealLooksTest, AtSixteenHundredByThousandTheWeekUsesTheWindowsWidth) {
  FormWindow* w = planner();
  ASSERT_NE(w, nullptr);
  w->resize(1600, 1000);
  settle();
  const QWidget* area = w->centralWidget();
  EXPECT_EQ(w->page().size(), area->size());
  auto* monday = widgetOf<QTableView>(w, "MON");
  auto* todo = widgetOf<QTableView>(w, "CHORE");
  ASSERT_TRUE(monday && todo);
  // The to-do list ends at the page's right edge, less its design margin.
  EXPECT_GT(todo->mapTo(area, QPoint(todo->width(), 0)).x(), area->width() * 9 / 10);
  EXPECT_GT(monday->width(), area->width() * 2 / 5);
}

// The picker's window holds its page and the status bar below it: Today,
// Paste and Close whole, nothing to scroll.
TEST_F(RealLooksTest, TheDatePickerShowsItsWholePage) {
  click(planner(), "WeekPick_Button");
  FormWindow* picker = session_->windowOf(*session_->engine().active());
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->form().title(), "Calendar Search");
  auto* scroll = qobject_cast<QAbstractScrollArea*>(picker->centralWidget());
  ASSERT_NE(scroll, nullptr);
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
  const QRect shown = scroll->viewport()->rect();
  for (const char* name : {"TodayButton", "PasteButton", "CloseButton"}) {
    auto* button = widgetOf<QToolButton>(picker, name);
    ASSERT_NE(button, nullptr);
    const QRect place(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
    EXPECT_TRUE(shown.contains(place)) << name;
  }
  EXPECT_GE(picker->statusBar()->geometry().top(), scroll->geometry().bottom());
}

TEST_F(RealLooksTest, ANewAppointmentsNameIsSelectedToBeTypedOver) {
  FormWindow* calendar = secondClickOnTheFirstRow("THU");
  ASSERT_NE(calendar, nullptr);
  QLineEdit* editor = editorOf(calendar, "Name");
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(calendar->focusWidget(), editor);
  EXPECT_EQ(editor->selectedText(), "New record");
  QTest::keyClicks(editor, "Haircut");
  EXPECT_EQ(calendar->form().obj("FieldGroup.Name").displayText(), "Haircut");
  boxes_.answer("Yes");
  click(calendar, "Close_Button");
}

}  // namespace
}  // namespace almanor::desktop::test
