#pragma once
// The planner with its real companions in a desktop session over a fresh
// data folder holding two appointments, today fixed at 16 August 1994; every
// message box is answered, and one no test asked for fails the test.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/core/date_text.h"
#include "host/desktop/desktop_session.h"
#include "host/desktop/form_window.h"
#include "host/form/form.h"
#include "host/form/form_modules.h"
#include "host/table/table_space.h"
#include "host/table/tcursor.h"
#include "planner/tables/system_tables.h"
#include "tests/support/temp_folder.h"

namespace almanor::desktop::test {

struct Appointment {
  const char* date;
  const char* name;
  double taskNo;
};

// Wednesday and Friday of the week ending 21 August 1994.
inline const std::vector<Appointment> kAppointments = {
    {"1994-08-17", "Dentist", 1},
    {"1994-08-19", "Board meeting", 2},
};

// Every appointment as stored, in the table's order: "Dentist 08/17/94".
inline std::vector<std::string> storedAppointments(table::TableSpace& tables) {
  std::vector<std::string> found;
  table::TCursor diary;
  EXPECT_TRUE(diary.open(tables, "DIARY.DB"));
  if (diary.isEmpty()) return found;
  EXPECT_TRUE(diary.home());
  do {
    const Value date = diary.field("Date").valueOr(Value());
    found.push_back(std::string(diary.field("Name").valueOr(Value()).text().value_or("")) + " " +
                    (date.asDate() ? strVal(*date.asDate()) : ""));
  } while (diary.nextRecord());
  return found;
}

// Every box that comes up is answered: with the answer a test asked for,
// else with its first button and noted, so that an unexpected one fails the
// test instead of waiting for a user.
class BoxWatch {
 public:
  void start() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || box->buttons().isEmpty() || answering_) return;
      // A click may wait for the window system; the timer goes on meanwhile.
      const QScopedValueRollback<bool> answering(answering_, true);
      const std::string seen = box->windowTitle().toStdString() + ": " + box->text().toStdString();
      if (!answers_.empty()) {
        const QString answer = QString::fromStdString(answers_.front());
        answers_.erase(answers_.begin());
        answered_.push_back(seen);
        for (QAbstractButton* b : box->buttons())
          if (b->text().remove('&') == answer)
            return press_ ? press_(b, b->rect().center()) : b->click();
      }
      seen_.push_back(seen);
      box->buttons().first()->click();
    });
    timer_.start();
  }
  // The next box is answered with its button of this text.
  void answer(std::string button) { answers_.push_back(std::move(button)); }
  // The answers are clicked with this, not by a call on the button.
  void pressWith(std::function<void(QWidget*, QPoint)> press) { press_ = std::move(press); }
  const std::vector<std::string>& answered() const { return answered_; }
  const std::vector<std::string>& seen() const { return seen_; }

 private:
  QTimer timer_;
  std::function<void(QWidget*, QPoint)> press_;
  bool answering_ = false;
  std::vector<std::string> answers_;
  std::vector<std::string> answered_;
  std::vector<std::string> seen_;
};

class RealFormsTest : public ::testing::Test {
 protected:
  RealFormsTest()
      : tables_(dir_.path()),
        clock_(*Date::fromYmd(1994, 8, 16)),
        modules_(ALMANOR_TEST_FORM_DIR) {}
  ~RealFormsTest() override {
    session_.reset();
    settle();
  }
  void SetUp() override {
    ASSERT_TRUE(tables::setUpDataDirectory(tables_));
    ASSERT_TRUE(tables::addMissingLayouts(tables_, ALMANOR_TEST_LAYOUT_DIR));
    writeAppointments();
    storeMore();
    ASSERT_TRUE(tables::setUpDataDirectory(tables_));  // the counter above the numbers written
    boxes_.start();
    session_ = std::make_unique<DesktopSession>(tables_, clock_, modules_, programCommands());
    auto opened = session_->open("alm.FDL", {.maximized = true});
    ASSERT_TRUE(opened) << opened.error().message;
    settle();
  }
  void TearDown() override { EXPECT_EQ(boxes_.seen(), std::vector<std::string>{}); }
  // What a test stores before the planner starts, beside the appointments.
  virtual void storeMore() {}
  // The program's commands the session offers its forms.
  virtual form::ProgramCommands programCommands() { return {}; }

  void writeAppointments() {
    table::TCursor diary;
    ASSERT_TRUE(diary.open(tables_, "DIARY.DB"));
    ASSERT_TRUE(diary.edit());
    for (const Appointment& a : kAppointments) {
      ASSERT_TRUE(diary.insertAfterRecord());
      ASSERT_TRUE(diary.setField("Date", Value::date(dateVal(a.date, Date()).value())));
      ASSERT_TRUE(diary.setField("Name", Value::alpha(a.name)));
      ASSERT_TRUE(diary.setField("TaskNo", Value::number(a.taskNo)));
      ASSERT_TRUE(diary.post());
    }
    ASSERT_TRUE(diary.close());
  }

  // Runs what the last gesture left queued.
  static void settle() {
    for (int round = 0; round < 3; ++round) {
      QApplication::processEvents();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  FormWindow* windowTitled(const std::string& title) const {
    for (FormWindow* w : session_->windows())
      if (w->form().title() == title) return w;
    return nullptr;
  }
  template <class W>
  static W* widgetOf(const QWidget* window, const char* name) {
    W* found = window ? window->findChild<W*>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(found, nullptr) << "no widget " << name;
    return found;
  }
  // The line edit of a field (labelled or not) in a window.
  static QLineEdit* editorOf(const QWidget* window, const char* field) {
    auto* outer = widgetOf<QWidget>(window, field);
    auto* edit = qobject_cast<QLineEdit*>(outer);
    if (outer && !edit) edit = outer->findChild<QLineEdit*>();
    EXPECT_NE(edit, nullptr) << "no line edit in " << field;
    return edit;
  }
  FormWindow* planner() const { return windowTitled("Almanor"); }
  // Text typed over a field's text, then Tab: the field commits it.
  static void typeAndTab(QLineEdit* editor, const char* text) {
    QTest::mouseClick(editor, Qt::LeftButton);
    settle();
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Tab);
    settle();
  }
  // A left click at `at` in `widget`.
  virtual void press(QWidget* widget, QPoint at) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
  }
  void click(const QWidget* window, const char* button) {
    auto* b = widgetOf<QToolButton>(window, button);
    ASSERT_NE(b, nullptr);
    press(b, b->rect().center());
    settle();
  }
  void clickRow(const char* list, int row) {
    auto* view = widgetOf<QTableView>(planner(), list);
    ASSERT_NE(view, nullptr);
    press(view->viewport(), view->visualRect(view->model()->index(row, 0)).center());
    settle();
  }
  // The appointment form's window, shown by a second click on a day's row.
  FormWindow* secondClickOnTheFirstRow(const char* day) {
    clickRow(day, 0);
    clickRow(day, 0);
    FormWindow* calendar = windowTitled("Calendar");
    return calendar && calendar->isVisible() ? calendar : nullptr;
  }
  std::vector<std::string> visibleTitles() const {
    std::vector<std::string> shown;
    for (FormWindow* w : session_->windows())
      if (w->isVisible()) shown.push_back(w->form().title());
    return shown;
  }

  testing::TempFolder dir_{"almanor-real-forms-"};
  table::TableSpace tables_;
  FixedClock clock_;
  form::FormModules modules_;
  std::unique_ptr<DesktopSession> session_;
  BoxWatch boxes_;  // a box no test asked for fails it
};

}  // namespace almanor::desktop::test
