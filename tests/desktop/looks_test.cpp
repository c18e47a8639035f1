// How the windows look to the user: the form's mode, the hints as tooltips,
// a dark palette, the page's scale.

#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <map>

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

// A hidden form's picture, as the screenshots take it, names its mode too.
TEST_F(LooksTest, AHiddenWindowsPictureNamesTheMode) {
  form::Form& hidden = open({.hidden = true});
  hidden.edit();
  (void)window(hidden).picture();
  EXPECT_EQ(window(hidden).findChild<QLabel*>(QStringLiteral("ModeIndicator"))->text(), "Edit");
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
  obj("Size_Radio.Large").setHint("The big one");
  session_->resync();
  EXPECT_EQ(widget<QToolButton>("Count_Button")->toolTip(), "Count up");
  EXPECT_EQ(widget<QRadioButton>("Large")->toolTip(), "The big one");
  EXPECT_EQ(widget<QLineEdit>("Code")->toolTip(), "");
  // A list's cells: the hint of their column, else the list's own.
  auto* list = widget<QTableView>("LIST");
  EXPECT_EQ(list->model()->index(0, 1).data(Qt::ToolTipRole).toString(), "How many");
  EXPECT_FALSE(list->model()->index(0, 0).data(Qt::ToolTipRole).isValid());
  obj("LIST").setHint("The items");
  EXPECT_EQ(list->model()->index(0, 0).data(Qt::ToolTipRole).toString(), "The items");
  EXPECT_EQ(list->model()->index(0, 1).data(Qt::ToolTipRole).toString(), "How many");
}

QAction* zoomEntry(FormWindow& w, const QString& text) {
  auto* zoom = w.findChild<QMenu*>(QStringLiteral("ZoomMenu"));
  EXPECT_NE(zoom, nullptr);
  for (QAction* a : zoom ? zoom->actions() : QList<QAction*>())
    if (a->text().remove('&') == text) return a;
  ADD_FAILURE() << "no zoom entry " << text.toStdString();
  return nullptr;
}

// Fit fills the window: places follow its width and height, texts and rows
// the smaller of the two, so a taller window shows more rows of a list.
TEST_F(LooksTest, ThePageFillsItsWindowAndAListTheHeightItGets) {
  FormWindow& w = window(*form_);
  auto* list = widget<QTableView>("LIST");
  const int rowsDesigned =
      list->viewport()->height() / list->verticalHeader()->defaultSectionSize();
  const QSize designed = w.page().size();
  w.resize(designed.width() * 2, designed.height() * 4);
  settle();
  const QSize area = w.centralWidget()->size();
  EXPECT_EQ(w.page().size(), area);
  EXPECT_NEAR(w.page().scale().fit(), 2.0, 0.05);
  const int rows = list->viewport()->height() / list->verticalHeader()->defaultSectionSize();
  EXPECT_GE(rows, 2 * rowsDesigned - 1) << "designed " << rowsDesigned;
}

// A fixed zoom scales the page as designed, whatever the window's size, and
// the form's next window opens at it.
TEST_F(LooksTest, TheChosenZoomHoldsAndIsRemembered) {
  FormWindow& w = window(*form_);
  const QSize designed = PageScale(w.logicalDpiX(), 1.0).size(form_->pageSize());
  QAction* large = zoomEntry(w, "150%");
  ASSERT_NE(large, nullptr);
  large->trigger();
  settle();
  EXPECT_TRUE(large->isChecked());
  EXPECT_EQ(w.page().size(), PageScale(w.logicalDpiX(), 1.5).size(form_->pageSize()));
  w.resize(designed * 3);
  settle();
  EXPECT_EQ(w.page().size(), PageScale(w.logicalDpiX(), 1.5).size(form_->pageSize()));

  form::Form& second = open();
  EXPECT_EQ(window(second).page().size(), PageScale(w.logicalDpiX(), 1.5).size(form_->pageSize()));
  QAction* fit = zoomEntry(window(second), "Fit");
  ASSERT_NE(fit, nullptr);
  EXPECT_FALSE(fit->isChecked());
  fit->trigger();
  settle();
  EXPECT_EQ(window(second).page().size(), window(second).centralWidget()->size());
}

// What a form keeps outlasts the session: the form opened in a new session
// finds it, and a key the form never kept holds nothing.
TEST_F(LooksTest, AFormsKeptChoiceOutlastsTheSession) {
  EXPECT_EQ(form_->kept("Sheet"), std::nullopt);
  form_->keep("Sheet", "A4");
  form_ = nullptr;
  session_.reset();
  form::Form& again = open();
  EXPECT_EQ(again.kept("Sheet"), "A4");
  EXPECT_EQ(again.kept("Paper"), std::nullopt);
}

// The contrast (1 to 21) between the commonest colour of a picture, its
// background, and the colour furthest from it in lightness, its text.
double contrastOf(const QImage& picture) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) ++counts[picture.pixel(x, y)];
  const auto commonest =
      std::max_element(counts.begin(), counts.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  const auto lightness = [](QRgb c) {
    const auto linear = [](int v) {
      const double s = v / 255.0;
      return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
  };
  const double back = lightness(commonest->first);
  double furthest = back;
  for (const auto& [colour, count] : counts)
    if (std::abs(lightness(colour) - back) > std::abs(furthest - back))
      furthest = lightness(colour);
  return (std::max(back, furthest) + 0.05) / (std::min(back, furthest) + 0.05);
}

class DarkThemeTest : public DeskTest {
 protected:
  DarkThemeTest() : light_(QApplication::palette()) {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    dark.setColor(QPalette::WindowText, QColor(0xE8, 0xE8, 0xE8));
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::Text, QColor(0xE8, 0xE8, 0xE8));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xE8, 0xE8, 0xE8));
    dark.setColor(QPalette::Highlight, QColor(0x3D, 0x6F, 0xA5));
    dark.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
    QApplication::setPalette(dark);
  }
  ~DarkThemeTest() override { QApplication::setPalette(light_); }
  void SetUp() override {
    makeItems(3);
    open();
  }
  // The text of a widget drawn as it is now: the part inside its frame.
  static double contrastIn(QWidget* widget, QRect area) {
    return contrastOf(widget->grab(area).toImage());
  }

  QPalette light_;
};

// Drawn text, its edges smoothed, reaches less than its colour's contrast:
// 3 is far above the 1.1 to 1.4 of light text on the light colours.
constexpr double kReadable = 3.0;

TEST_F(DarkThemeTest, FieldsAndRowsAreReadable) {
  auto* title = widget<QLineEdit>("Title_Entry");
  title->deselect();  // the text as it stands, not as selected
  // The text and what lies behind it, clear of the frame and the caret.
  const QRect inside(4, title->height() / 4,
                     title->fontMetrics().horizontalAdvance(title->text()) * 3 / 4,
                     title->height() / 2);
  EXPECT_GT(contrastIn(title, inside), kReadable) << "in view mode";
  form_->edit();
  session_->resync();
  EXPECT_GT(contrastIn(title, inside), kReadable) << "in edit mode";
  // The colours of the design stay as designed, with a text to read on them.
  for (const form::Color color : {form::Color::lightBlue(), form::Color::white()}) {
    obj("Title.Title_Entry").setColor(color);
    session_->resync();
    EXPECT_EQ(title->palette().color(QPalette::Base), QColor(static_cast<QRgb>(color.rgb)));
    EXPECT_GT(contrastIn(title, inside), kReadable) << std::hex << color.rgb;
  }

  auto* list = widget<QTableView>("LIST");
  const auto row = [list](int r) { return list->visualRect(list->model()->index(r, 0)); };
  EXPECT_GT(contrastIn(list->viewport(), row(0)), kReadable) << "the current row, marked";
  EXPECT_GT(contrastIn(list->viewport(), row(1)), kReadable) << "another row";
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row(0).center());
  EXPECT_GT(contrastIn(list->viewport(), row(0)), kReadable) << "the current row, lit";
}

}  // namespace
}  // namespace almanor::desktop::test
