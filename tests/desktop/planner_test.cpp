// The planner window on the desktop, with stand-ins for its companions:
// what it shows after start-up, and that its lists and buttons work through
// the widgets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "host/desktop/desktop_session.h"
#include "host/desktop/form_window.h"
#include "host/form/form.h"
#include "host/form/form_modules.h"
#include "host/table/table_space.h"
#include "planner/tables/system_tables.h"
#include "tests/support/temp_folder.h"

namespace almanor::desktop::test {
namespace {

// SetUp fills the data folder before it starts the session on alm.FDL, so the form finds its
// tables; the date is fixed at Tuesday 16 August 1994, on which the expected weeks depend.
class PlannerTest : public ::testing::Test {
 protected:
  PlannerTest()
      : tables_(dir_.path()),
        clock_(*Date::fromYmd(1994, 8, 16)),
        modules_(ALMANOR_TEST_PLANNER_DIR) {}
  ~PlannerTest() override {
    // The session is released while the tables, clock and modules it was given are still alive;
    // then events left by the closing windows run.
    session_.reset();
    QApplication::processEvents();
  }
  void SetUp() override {
    ASSERT_TRUE(tables::setUpDataDirectory(tables_));
    session_ = std::make_unique<DesktopSession>(tables_, clock_, modules_);
    form::OpenOptions options;
    options.maximized = true;
    auto opened = session_->open("alm.FDL", options);
    ASSERT_TRUE(opened) << opened.error().message;
    QApplication::processEvents();
  }

  // Hidden windows are found too, which the tests of the companions rely on. Null means that no
  // window has this title.
  FormWindow* windowTitled(const std::string& title) const {
    for (FormWindow* w : session_->windows())
      if (w->form().title() == title) return w;
    return nullptr;
  }
  // Needs the planner to be open, as there is nothing to refer to otherwise; SetUp opens it before
  // a test runs.
  FormWindow& planner() const { return *windowTitled("Almanor"); }
  template <class W>
  W* widget(const char* name) const {
    W* found = planner().findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no widget " << name;
    return found;
  }
  void clickRow(const char* list, int row) {
    auto* view = widget<QTableView>(list);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, 0)).center());
  }

  testing::TempFolder dir_{"almanor-planner-"};
  table::TableSpace tables_;
  FixedClock clock_;
  form::FormModules modules_;
  std::unique_ptr<DesktopSession> session_;
};

TEST_F(PlannerTest, StartsMaximisedWithItsCompanionsHidden) {
  ASSERT_NE(windowTitled("Almanor"), nullptr);
  EXPECT_TRUE(planner().isVisible());
  EXPECT_TRUE(planner().isMaximized());
  for (const char* companion : {"To Do", "Calendar", "Card File", "Almanor Reports"}) {
    ASSERT_NE(windowTitled(companion), nullptr) << companion;
    EXPECT_FALSE(windowTitled(companion)->isVisible()) << companion;
  }
  // 16 August 1994 is a Tuesday and the weeks end on Sunday, hence the 21st here and the focus in
  // TUE.
  EXPECT_EQ(widget<QComboBox>("WeekEndingDate")->currentText(), "August 21, 1994");
  EXPECT_EQ(widget<QLabel>("Today_Text")->text(), "Today 08/16/94");
  for (const char* list : {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN", "CHORE"})
    EXPECT_NE(widget<QTableView>(list), nullptr);
  // The focus is in today's list.
  EXPECT_EQ(planner().focusWidget(), widget<QTableView>("TUE"));
}

// Each day name reaches into the day number below it; the name stays whole.
TEST_F(PlannerTest, TheDayNamesLieInFrontOfTheDayNumbers) {
  for (QLabel* label : planner().findChildren<QLabel*>()) {
    if (label->text() != "Monday" && label->text() != "Sunday") continue;
    // geometry and childAt both use the parent's coordinates. childAt returns the frontmost child,
    // so at the label's lowest pixels it must be the label and not the day number.
    const QPoint bottom(label->geometry().center().x(), label->geometry().bottom());
    ASSERT_NE(label->parentWidget()->childAt(bottom), nullptr);
    EXPECT_EQ(label->parentWidget()->childAt(bottom), label) << label->text().toStdString();
  }
}

TEST_F(PlannerTest, TheWeekListOffersTheWeekEndingDates) {
  auto* week = widget<QComboBox>("WeekEndingDate");
  week->showPopup();
  EXPECT_EQ(week->count(), 157);
  // One week after the 21st; findText gives -1 when the text is absent.
  EXPECT_NE(week->findText("August 28, 1994"), -1);
  week->hidePopup();
}

// Calendar has been open but hidden since the start. One click on the row leaves it so, the second
// shows it and makes it the engine's active form.
TEST_F(PlannerTest, ASecondClickOnADayRowBringsUpTheAppointmentForm) {
  clickRow("WED", 0);
  EXPECT_FALSE(windowTitled("Calendar")->isVisible());
  clickRow("WED", 0);
  ASSERT_TRUE(windowTitled("Calendar")->isVisible());
  EXPECT_EQ(session_->engine().active()->title(), "Calendar");
}

// Today's day number stands on the highlight colour while its week is
// shown; Ctrl+PageDown and Ctrl+PageUp switch the week from a day list and
// from the week field alike.
TEST_F(PlannerTest, TodaysDayNumberIsHighlightedInItsWeekOnly) {
  // Colours are compared with the palette of the box's parent rather than with fixed values, so
  // the test does not depend on the platform's own colours.
  auto lit = [this](const char* day) {
    const QWidget* box = widget<QLineEdit>(day);
    const QPalette& window = box->parentWidget()->palette();
    return box->palette().color(QPalette::Base) == window.color(QPalette::Highlight) &&
           box->palette().color(QPalette::Text) == window.color(QPalette::HighlightedText);
  };
  EXPECT_TRUE(lit("Tue_day"));
  EXPECT_FALSE(lit("Mon_day"));
  EXPECT_FALSE(lit("Wed_day"));

  // Moving on a week makes Tuesday the 23rd, so the box loses its highlight until PageUp brings
  // the 16th back.
  QTest::keyClick(widget<QTableView>("TUE"), Qt::Key_PageDown, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(widget<QComboBox>("WeekEndingDate")->currentText(), "August 28, 1994");
  EXPECT_FALSE(lit("Tue_day"));

  ASSERT_NE(QApplication::focusWidget(), nullptr);
  // Sent to whichever widget has the focus after the week changed, as a user's key would be.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(widget<QComboBox>("WeekEndingDate")->currentText(), "August 21, 1994");
  EXPECT_TRUE(lit("Tue_day"));
}

// The callback runs when the last form has closed, so the hidden companions have to go along with
// the planner.
TEST_F(PlannerTest, TheCloseButtonEndsEveryForm) {
  bool ended = false;
  session_->onLastClosed([&] { ended = true; });
  QTest::mouseClick(widget<QToolButton>("Exit_Button"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(session_->engine().forms().empty());
  EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace almanor::desktop::test
