// The planner under a real window manager: after each gesture the window
// the window manager has active, and on top, is the one the engine made
// active (or the report or folder window the gesture opened).

#include <QLineEdit>
#include <QListWidget>

#include "host/desktop/report_window.h"
#include "wm_fixture.h"

namespace almanor::desktop::test {
namespace {

// The typical request: a second click on a day row, a name typed, then the
// appointment form left by its Return button or its window's close button,
// "Save changes" answered Yes.
class TypicalRequestTest : public WindowManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TypicalRequestTest, EndsWithThePlannerInFront) {
  FormWindow* calendar = secondClickOnTheFirstRow("THU");
  ASSERT_NE(calendar, nullptr);
  EXPECT_TRUE(engineActiveInFront());
  auto* editor = widgetOf<QWidget>(calendar, "Name")->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "Haircut");
  boxes_.answer("Yes");
  if (GetParam()) {
    click(calendar, "Close_Button");
  } else {
    calendar->close();
    settle();
  }
  ASSERT_EQ(boxes_.answered().size(), 1U);
  EXPECT_EQ(session_->engine().active()->title(), "Almanor");
  EXPECT_TRUE(engineActiveInFront());
}

INSTANTIATE_TEST_SUITE_P(ByReturnOrClose, TypicalRequestTest, ::testing::Bool(),
                         [](const auto& test) {
                           return test.param ? "ReturnButton" : "WindowClose";
                         });

TEST_F(WindowManagerTest, DeleteOnADayRowEndsWithThePlannerInFront) {
  clickRow("WED", 0);
  boxes_.answer("Yes");
  QTest::keyClick(widgetOf<QTableView>(planner(), "WED"), Qt::Key_Delete);
  settle();
  ASSERT_EQ(boxes_.answered(),
            std::vector<std::string>{"Delete record: Do you want to delete this record?"});
  EXPECT_EQ(session_->engine().active()->title(), "Almanor");
  EXPECT_TRUE(engineActiveInFront());
}

TEST_F(WindowManagerTest, AViewedReportComesUpInFrontOfTheReportsForm) {
  click(planner(), "Reports_Button");
  EXPECT_TRUE(engineActiveInFront());
  click(windowTitled("Almanor Reports"), "View_Button");
  ReportWindow* report = shownTopLevel<ReportWindow>();
  EXPECT_TRUE(inFront(report));
  // The report is a window of the Window menu: put away and brought back.
  ASSERT_NE(report, nullptr);
  report->showMinimized();
  FormWindow* reports = windowTitled("Almanor Reports");
  EXPECT_TRUE(inFront(reports));
  QAction* back = menuEntry(reports, "WindowMenu", "Calendar, week ending 08/21/94");
  ASSERT_NE(back, nullptr);
  back->trigger();
  settle();
  EXPECT_TRUE(inFront(report));
}

TEST_F(WindowManagerTest, AWindowChosenInTheWindowMenuComesToTheFront) {
  click(planner(), "CardFile_Button");
  FormWindow* cards = windowTitled("Card File");
  ASSERT_NE(cards, nullptr);
  EXPECT_TRUE(engineActiveInFront());
  click(cards, "Close_Button");
  ASSERT_EQ(session_->engine().active()->title(), "Almanor");
  EXPECT_TRUE(engineActiveInFront());
  ASSERT_TRUE(cards->isVisible());  // behind the planner
  QAction* entry = menuEntry(planner(), "WindowMenu", "Card File");
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  settle();
  EXPECT_EQ(session_->engine().active()->title(), "Card File");
  EXPECT_TRUE(engineActiveInFront());
}

TEST_F(WindowManagerTest, TheFolderComesUpInFront) {
  QAction* folder = menuEntry(planner(), "FileMenu", "Folder...");
  ASSERT_NE(folder, nullptr);
  folder->trigger();
  settle();
  EXPECT_TRUE(inFront(shownTopLevel<QListWidget>()));
}

}  // namespace
}  // namespace almanor::desktop::test
