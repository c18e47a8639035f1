// How the windows look to the user: the form's mode, the hints as tooltips,
// a dark palette, the page's scale.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "desk_fixture.h"

namespace almanor::desktop::test {
namespace {

class LooksTest : public DeskTest {
 protected:
  void SetUp() override {
    makeItems(3);
    open();
  }
  QString mode() { return widget<QLabel>("ModeIndicator")->text(); }
};

// Out of edit mode the bound fields take no typing and look it; F9 makes
// them editors, and the status bar names the mode throughout.
TEST_F(LooksTest, ViewModeShowsInTheFieldsAndTheStatusBar) {
  auto* title = widget<QLineEdit>("Title_Entry");
  auto* choice = widget<QComboBox>("Choice");
  auto* notes = widget<QTextEdit>("Notes");
  auto* code = widget<QLineEdit>("Code");
  const QColor window = title->parentWidget()->palette().color(QPalette::Window);
  EXPECT_EQ(mode(), "View");
  EXPECT_TRUE(title->isReadOnly());
  EXPECT_EQ(title->palette().color(QPalette::Base), window);
  // Unbound fields take typing in either mode.
  EXPECT_FALSE(code->isReadOnly());
  EXPECT_FALSE(choice->lineEdit()->isReadOnly());
  EXPECT_FALSE(notes->isReadOnly());

  QTest::mouseClick(title, Qt::LeftButton);
  QTest::keyClicks(title, "X");
  EXPECT_EQ(widget<QLabel>("StatusLine")->text(), "Not in Edit Mode");
  EXPECT_EQ(title->text(), "Item 1");

  QTest::keyClick(title, Qt::Key_F9);
  EXPECT_EQ(mode(), "Edit");
  EXPECT_FALSE(title->isReadOnly());
  EXPECT_NE(title->palette().color(QPalette::Base), window);
  QTest::keyClick(title, Qt::Key_F9);
  EXPECT_EQ(mode(), "View");
  EXPECT_TRUE(title->isReadOnly());
}

// The engine moving the focus into a field selects its text, so that what
// the user types replaces it; a click puts the cursor where it falls.
TEST_F(LooksTest, AFieldsTextIsSelectedWhenTheFocusEntersIt) {
  form_->edit();
  ASSERT_TRUE(form_->moveTo(obj("Title")));
  session_->resync();
  auto* title = widget<QLineEdit>("Title_Entry");
  ASSERT_EQ(window(*form_).focusWidget(), title);
  EXPECT_EQ(title->selectedText(), "Item 1");
  QTest::keyClicks(title, "Pen");
  EXPECT_EQ(obj("Title").displayText(), "Pen");
  // Staying in the field keeps what was typed as it is.
  session_->resync();
  EXPECT_EQ(title->selectedText(), "");
  EXPECT_EQ(title->text(), "Pen");
}

TEST_F(LooksTest, HintsAreTooltipsToo) {
  obj("Count_Button").setHint("Count up");
  obj("LIST.ListRecord.Qty").setHint("How many");
  session_->resync();
  EXPECT_EQ(widget<QToolButton>("Count_Button")->toolTip(), "Count up");
  auto* list = widget<QTableView>("LIST");
  EXPECT_EQ(list->model()->index(0, 1).data(Qt::ToolTipRole).toString(), "How many");
  EXPECT_FALSE(list->model()->index(0, 0).data(Qt::ToolTipRole).isValid());
  EXPECT_EQ(widget<QLineEdit>("Code")->toolTip(), "");
}

}  // namespace
}  // namespace almanor::desktop::test
