// The user's input through real widgets reaches the engine, and the windows
// show what the engine made of it.

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QWindow>

#include "desk_fixture.h"
#include "host/core/memo_html.h"
#include "host/form/engine.h"
#include "host/table/table.h"

namespace almanor::desktop::test {
namespace {

class InputTest : public DeskTest {
 protected:
  void SetUp() override {
    makeItems(3);
    open();
  }
  // Row and column count from zero, so row 1 is record 2. visualRect answers in the viewport's
  // coordinates, which is why the viewport gets the click and not the view.
  void clickCell(int row, int column) {
    auto* list = widget<QTableView>("LIST");
    const QPoint at = list->visualRect(list->model()->index(row, column)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  }
  QLineEdit* entry(const char* name) { return widget<QLineEdit>(name); }
  void clickInto(QLineEdit* edit) {
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
  }
  std::string status() { return widget<QLabel>("StatusLine")->text().toStdString(); }
};

TEST_F(InputTest, AClickOnAButtonReachesItsPushButton) {
  QTest::mouseClick(widget<QToolButton>("Count_Button"), Qt::LeftButton);
  QTest::mouseClick(widget<QToolButton>("Count_Button"), Qt::LeftButton);
  EXPECT_EQ(obj("Count_Button.Count_Text").text(), "2");
  EXPECT_EQ(widget<QLabel>("Count_Text")->text(), "2");
}

// The first click only moves the focus and the current record, so Clicked_Text is still empty; the
// same cell clicked again runs the handler that fills it.
TEST_F(InputTest, TheFirstClickSelectsARowAndTheSecondGoesThrough) {
  clickCell(1, 0);
  EXPECT_EQ(form_->focus(), &obj("LIST.ListRecord.Name"));
  EXPECT_EQ(form_->recNo(obj("LIST")), 2);
  EXPECT_EQ(widget<QTableView>("LIST")->currentIndex().row(), 1);
  EXPECT_EQ(obj("Clicked_Text").text(), "");
  clickCell(1, 0);
  EXPECT_EQ(obj("Clicked_Text").text(), "Second click on row 2");
  EXPECT_EQ(widget<QLabel>("Clicked_Text")->text(), "Second click on row 2");
}

// Through the window system, where Qt turns the second press into a double
// click: that press is the engine's second click.
TEST_F(InputTest, ADoubleClickOnARowIsTheSecondClick) {
  auto* list = widget<QTableView>("LIST");
  // Events sent to the native window take its coordinates, hence the mapping from the viewport
  // below. The handle is null until the window has been created natively.
  QWindow* handle = window(*form_).windowHandle();
  ASSERT_NE(handle, nullptr);
  const QRect cell = list->visualRect(list->model()->index(1, 0));
  const QPoint at = list->viewport()->mapTo(&window(*form_), cell.center());
  QTest::mouseDClick(handle, Qt::LeftButton, {}, at);
  settle();
  EXPECT_EQ(form_->recNo(obj("LIST")), 2);
  EXPECT_EQ(obj("Clicked_Text").text(), "Second click on row 2");
}

TEST_F(InputTest, KeysInAFrameMoveTheEnginesRow) {
  clickCell(0, 0);
  QTest::keyClick(widget<QTableView>("LIST"), Qt::Key_Down);
  QTest::keyClick(widget<QTableView>("LIST"), Qt::Key_Down);
  EXPECT_EQ(form_->recNo(obj("LIST")), 3);
  EXPECT_EQ(widget<QTableView>("LIST")->currentIndex().row(), 2);
  // The field shows the same shared record.
  EXPECT_EQ(entry("Title_Entry")->text(), "Item 3");
}

// Tab is the engine's key in a frame too, not Qt's way to the next widget.
TEST_F(InputTest, TabInAFrameMovesTheEnginesFocus) {
  clickCell(0, 0);
  auto* list = widget<QTableView>("LIST");
  QTest::keyClick(list, Qt::Key_Tab);
  EXPECT_EQ(form_->focus(), &obj("LIST.ListRecord.Qty"));
  // Name and Qty are columns of one widget, so Qt's focus stays on the list while the engine's
  // moves on.
  EXPECT_EQ(window(*form_).focusWidget(), list);
  EXPECT_EQ(list->currentIndex().column(), 1);
}

TEST_F(InputTest, CharactersTypedInAFrameGoToTheFocusedColumn) {
  clickCell(1, 0);
  // F9 switches to edit mode. The typed text then replaces the field's text instead of being added
  // to it, so Item 2 becomes Zu, and row 0 must be left as it was.
  QTest::keyClick(widget<QTableView>("LIST"), Qt::Key_F9);
  QTest::keyClicks(widget<QTableView>("LIST"), "Zu");
  EXPECT_EQ(obj("LIST.ListRecord.Name").displayText(), "Zu");
  EXPECT_EQ(widget<QTableView>("LIST")->model()->index(1, 0).data().toString(), "Zu");
  EXPECT_EQ(widget<QTableView>("LIST")->model()->index(0, 0).data().toString(), "Item 1");
}

// A bound field goes through three stages: a key in view mode is refused and undone, F9 allows
// editing, and F10 writes the record to the table.
TEST_F(InputTest, TypingInEditModeReachesTheEngineAndPosts) {
  QLineEdit* title = entry("Title_Entry");
  clickInto(title);
  QTest::keyClicks(title, "X");
  EXPECT_EQ(status(), "Not in Edit Mode");
  EXPECT_EQ(title->text(), "Item 1");  // refused: the engine's text again

  QTest::keyClick(title, Qt::Key_F9);
  EXPECT_TRUE(form_->isEdit());
  title->selectAll();
  QTest::keyClicks(title, "Hello");
  EXPECT_EQ(obj("Title").displayText(), "Hello");
  QTest::keyClick(title, Qt::Key_F10);
  // The record is read back through a table opened here, past the form, so that a value merely
  // shown on screen would not pass.
  auto items = tables_.open("ITEMS.DB");
  ASSERT_TRUE(items);
  auto first = (*items)->read(*(*items)->first());
  ASSERT_TRUE(first);
  EXPECT_EQ((*first)[0], Value::alpha("Hello"));
  EXPECT_EQ(widget<QTableView>("LIST")->model()->index(0, 0).data().toString(), "Hello");
}

// The form lets Code be left once it holds go, but not while it holds stop. Both ways out are
// tried, a click elsewhere and Tab; after the refused click the engine's focus and Qt's must
// agree.
TEST_F(InputTest, ARefusedFocusChangeKeepsTheFocus) {
  QLineEdit* code = entry("Code");
  QLineEdit* title = entry("Title_Entry");
  clickInto(code);
  QTest::keyClicks(code, "stop");
  clickInto(title);
  EXPECT_EQ(form_->focus(), &obj("Code"));
  EXPECT_EQ(window(*form_).focusWidget(), code);
  QTest::keyClick(code, Qt::Key_Tab);
  EXPECT_EQ(form_->focus(), &obj("Code"));

  code->selectAll();
  QTest::keyClicks(code, "go");
  clickInto(title);
  EXPECT_EQ(form_->focus(), &obj("Title"));
  EXPECT_EQ(window(*form_).focusWidget(), title);
}

TEST_F(InputTest, AMessageBoxAnswerReachesTheHandler) {
  // The answer is queued ahead of the click, because the click does not return until the box is
  // closed.
  answerNextBox("No");
  QTest::mouseClick(widget<QToolButton>("Ask_Button"), Qt::LeftButton);
  EXPECT_EQ(obj("Answer_Text").text(), "No");
  answerNextBox("Yes");
  QTest::mouseClick(widget<QToolButton>("Ask_Button"), Qt::LeftButton);
  EXPECT_EQ(widget<QLabel>("Answer_Text")->text(), "Yes");
}

TEST_F(InputTest, ChoicesFromListsAndRadioButtonsReachTheEngine) {
  auto* choice = widget<QComboBox>("Choice");
  choice->showPopup();
  ASSERT_EQ(choice->count(), 3);
  QAbstractItemView* items = choice->view();
  // Index 1 is the second of the three choices, Green; the popup has to be open for its rows to
  // have places to click.
  QTest::mouseClick(items->viewport(), Qt::LeftButton, {},
                    items->visualRect(items->model()->index(1, 0)).center());
  EXPECT_EQ(obj("Choice").value(), Value::alpha("Green"));
  EXPECT_EQ(choice->currentText(), "Green");

  QTest::mouseClick(widget<QRadioButton>("Large"), Qt::LeftButton);
  EXPECT_EQ(obj("Size_Radio").value().toText(), "Large");
  EXPECT_TRUE(widget<QRadioButton>("Large")->isChecked());
  EXPECT_FALSE(widget<QRadioButton>("Small")->isChecked());
}

TEST_F(InputTest, AMemoKeepsItsFormattingAsHtml) {
  auto* notes = widget<QTextEdit>("Notes");
  QTest::mouseClick(notes->viewport(), Qt::LeftButton);
  // Ctrl+B with nothing selected sets the format of what is typed next, and Qt writes bold as
  // weight 700.
  QTest::keyClick(notes, Qt::Key_B, Qt::ControlModifier);
  QTest::keyClicks(notes, "bold");
  const std::string html = obj("Notes").displayText();
  EXPECT_NE(html.find("bold"), std::string::npos);
  EXPECT_NE(html.find("font-weight:700"), std::string::npos) << html;
}

// The text is built up from formatting an editor can produce, then its HTML is loaded once as
// written and once sanitized. Both documents must write the same HTML again, so the sanitizer may
// reword the markup but not lose formatting that Qt understands.
TEST_F(InputTest, TheMemoEditorsOwnFormattingSurvivesTheSanitizer) {
  auto* notes = widget<QTextEdit>("Notes");
  QTest::mouseClick(notes->viewport(), Qt::LeftButton);
  // Repeated spaces collapse in ordinary HTML and these three signs need escaping, so both must
  // come through the round trip.
  QTest::keyClicks(notes, "plain   spaced <&> ");
  QTest::keyClick(notes, Qt::Key_B, Qt::ControlModifier);
  QTest::keyClicks(notes, "bold ");
  QTest::keyClick(notes, Qt::Key_I, Qt::ControlModifier);
  QTest::keyClick(notes, Qt::Key_U, Qt::ControlModifier);
  QTest::keyClicks(notes, "all three");
  QTextCursor cursor = notes->textCursor();
  QTextCharFormat font;
  font.setFont(QFont(QStringLiteral("DejaVu Serif"), 14));
  // Alpha 128 makes the blue half transparent, which Qt writes as rgba rather than as a plain hex
  // colour.
  font.setForeground(QColor(0, 0, 255, 128));
  font.setBackground(Qt::yellow);
  cursor.insertText(QStringLiteral(" font, colour"), font);
  // Both blocks stay empty, since insertList starts one of its own; empty paragraphs have to
  // survive as well.
  cursor.insertBlock();
  cursor.insertBlock();
  cursor.insertList(QTextListFormat::ListDecimal);
  cursor.insertText(QStringLiteral("one"));
  cursor.insertBlock();
  cursor.insertText(QString::fromUtf8("zwei \u00fc") + QChar::LineSeparator +
                    QStringLiteral("next line"));
  // This block format belongs to no list, so the new paragraph ends the numbering.
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  cursor.insertBlock(centred);
  cursor.setBlockFormat(centred);
  cursor.insertText(QStringLiteral("centred"));

  const QString html = notes->toHtml();
  QTextDocument asWritten;
  asWritten.setHtml(html);
  QTextDocument sanitized;
  sanitized.setHtml(QString::fromStdString(sanitizeMemoHtml(html.toStdString())));
  EXPECT_EQ(sanitized.toHtml(), asWritten.toHtml());
}

TEST_F(InputTest, APastedPictureIsLeftOutAndItsTextKept) {
  const auto picture = dir_.path() / "private.png";
  // A real file is written, so the pasted HTML names a picture that could be loaded.
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(picture.string())));
  auto* mime = new QMimeData;
  const std::string html = "<p>before <img src=\"" + picture.string() + "\"> after</p>";
  mime->setHtml(QString::fromStdString(html));
  // The clipboard takes ownership of the data, so nothing here deletes it.
  QApplication::clipboard()->setMimeData(mime);

  auto* notes = widget<QTextEdit>("Notes");
  QTest::mouseClick(notes->viewport(), Qt::LeftButton);
  notes->paste();
  EXPECT_TRUE(notes->toPlainText().contains(QStringLiteral("before")));
  EXPECT_TRUE(notes->toPlainText().contains(QStringLiteral("after")));
  EXPECT_FALSE(notes->toHtml().contains(QStringLiteral("<img"))) << notes->toHtml().toStdString();
}

TEST_F(InputTest, HoverShowsTheHintInTheStatusLine) {
  auto* button = widget<QToolButton>("Count_Button");
  // The events are sent straight to the button, so the result does not depend on where the real
  // pointer is.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(button, &enter);
  EXPECT_EQ(status(), "Count up");
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(button, &leave);
  EXPECT_EQ(status(), "");
}

// Closing is a request that the form may refuse: with keep in Code the form and its window both
// stay, with done the last form goes and the callback runs.
TEST_F(InputTest, TheWindowsCloseButtonAsksTheEngine) {
  bool allClosed = false;
  session_->onLastClosed([&] { allClosed = true; });
  QLineEdit* code = entry("Code");
  clickInto(code);
  QTest::keyClicks(code, "keep");
  window(*form_).close();
  settle();
  ASSERT_TRUE(session_->engine().isOpen(*form_));
  EXPECT_TRUE(window(*form_).isVisible());

  code->selectAll();
  QTest::keyClicks(code, "done");
  window(*form_).close();
  settle();
  EXPECT_TRUE(session_->engine().forms().empty());
  EXPECT_TRUE(allClosed);
}

}  // namespace
}  // namespace almanor::desktop::test
