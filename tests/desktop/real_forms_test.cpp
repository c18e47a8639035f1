// The planner with its real companions on the desktop: start-up, and the
// ways from the main window to each companion and back.

#include <sqlite3.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>
#include <chrono>
#include <csignal>
#include <set>

#include "host/desktop/report_window.h"
#include "host/desktop/termination_signals.h"
#include "host/report/report_document.h"
#include "planner/tables/data_check.h"
#include "real_forms_fixture.h"

namespace almanor::desktop::test {
namespace {

// Titles are compared as a multiset, so the order in which the forms open does not matter but the
// number of windows with the same title does: three date pickers share the title "Calendar
// Search". The visible list is then compared on its own, which shows that the companions exist but
// are hidden.
TEST_F(RealFormsTest, StartsMaximisedWithEveryCompanionOpenAndHidden) {
  ASSERT_NE(planner(), nullptr);
  EXPECT_TRUE(planner()->isMaximized());
  // The to-do and appointment forms open date pickers of their own.
  std::multiset<std::string> titles;
  for (FormWindow* w : session_->windows()) titles.insert(w->form().title());
  EXPECT_EQ(titles, (std::multiset<std::string>{"Almanor", "To Do", "Calendar", "Card File",
                                                "Almanor Reports", "Calendar Search",
                                                "Calendar Search", "Calendar Search"}));
  EXPECT_EQ(visibleTitles(), std::vector<std::string>{"Almanor"});
  EXPECT_EQ(planner()->focusWidget(), widgetOf<QTableView>(planner(), "TUE"));
}

// Every named object of every form, hidden ones included, has its widget
// under its name; every button shows an icon, its own or a picture's.
void expectWidgets(const QWidget& window, const form::FormObject& container) {
  for (const auto& child : container.children()) {
    const form::ObjectKind kind = child->kind();
    // Skipping here also skips the recursion at the end of the loop, so nothing below a record or
    // a list is looked at.
    if (kind == form::ObjectKind::Record || kind == form::ObjectKind::List)
      continue;  // rows, items
    const QString name = QString::fromStdString(child->name());
    // The search always starts at the window and goes down through all levels, so a nested object
    // is found without knowing which widget holds it. An object without a name is let through,
    // unless it is a button: a button needs a widget and fails the cast below.
    QWidget* widget = name.isEmpty() ? nullptr : window.findChild<QWidget*>(name);
    if (!name.isEmpty()) {
      EXPECT_NE(widget, nullptr) << window.objectName().toStdString() << " " << child->name();
    }
    if (kind == form::ObjectKind::Button) {
      auto* button = qobject_cast<QToolButton*>(widget);
      // A fatal check leaves only this call. The calls further up the recursion go on with their
      // next child, so one bad button does not hide failures elsewhere on the form.
      ASSERT_NE(button, nullptr) << child->name();
      bool icon = !button->icon().isNull();
      // A button may carry its picture in a label laid over it instead of in its own icon; one
      // label with a pixmap is enough.
      for (const QLabel* picture : button->findChildren<QLabel*>())
        icon = icon || !picture->pixmap().isNull();
      EXPECT_TRUE(icon) << window.objectName().toStdString() << " " << child->name()
                        << " has no icon";
    }
    expectWidgets(window, *child);
  }
}

// Memos of the first appointment as they could be stored before every write
// sanitized them: tables nested 5,000 deep, and a picture of a local file.
class StoredMemosTest : public RealFormsTest {
 protected:
  // Writes to the SQLite file directly, past the program's own table code, so the markup reaches
  // the record exactly as built here.
  void storeMore() override {
    std::string deep;
    // Each round adds 15 characters and closes nothing, so the memo becomes 75,000 characters of
    // open tags. The word added after the loop therefore sits in the innermost cell.
    for (int i = 0; i < 5000; ++i) deep += "<table><tr><td>";
    const std::string file = (dir_.path() / "private.png").string();
    const std::string picture = "<p>See <img src=\"" + file + "\"> here</p>";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_.path() / "DIARY.DB").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* update = nullptr;
    const char* sql = "UPDATE records SET \"Desc\" = ?1, \"Notes\" = ?2 WHERE \"TaskNo\" = 1";
    // Bound parameters spare the memo text any escaping, which matters for the quotes around the
    // picture's path.
    ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &update, nullptr), SQLITE_OK);
    deep += "deep";
    sqlite3_bind_text(update, 1, deep.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(update, 2, picture.c_str(), -1, SQLITE_TRANSIENT);
    // An UPDATE that matches no row also ends with SQLITE_DONE. That record 1 really was changed
    // shows only later, when the test reads "deep" in the form.
    EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
    // The statement has to be finalized before the close, as sqlite3_close refuses with
    // SQLITE_BUSY while one is still open.
    sqlite3_finalize(update);
    sqlite3_close(db);
  }
};

TEST_F(StoredMemosTest, AnAppointmentWithADeepMemoOrAPictureOpensWithItsText) {
  FormWindow* calendar = secondClickOnTheFirstRow("WED");
  ASSERT_NE(calendar, nullptr);
  auto* desc = widgetOf<QTextEdit>(calendar, "Desc");
  auto* notes = widgetOf<QTextEdit>(calendar, "Notes");
  ASSERT_TRUE(desc && notes);
  // Equality, not a search: the 5,000 tables must leave nothing but the word itself in the plain
  // text. For the picture, the words on both sides must survive while the tag is gone from the
  // editor's own HTML.
  EXPECT_EQ(desc->toPlainText(), "deep");
  EXPECT_TRUE(notes->toPlainText().contains("See") && notes->toPlainText().contains("here"));
  EXPECT_FALSE(notes->toHtml().contains("<img")) << notes->toHtml().toStdString();
}

TEST_F(RealFormsTest, EveryObjectHasItsWidgetAndEveryButtonItsIcon) {
  for (FormWindow* w : session_->windows()) expectWidgets(*w, w->form().page());
}

TEST_F(RealFormsTest, ASecondClickOnAnAppointmentShowsItAndReturnGoesBack) {
  FormWindow* calendar = secondClickOnTheFirstRow("WED");
  ASSERT_NE(calendar, nullptr);
  // The engine's active form is checked as well as the window, since the two are tracked
  // separately and have to agree after each change of form.
  EXPECT_EQ(session_->engine().active()->title(), "Calendar");
  auto* name = widgetOf<QWidget>(calendar, "Name");
  ASSERT_NE(name, nullptr);
  // The widget that bears the field's name is not the editor itself; the line edit is a child
  // inside it. The other tests reach their fields in the same way.
  auto* editor = name->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "Dentist");

  auto* close = widgetOf<QToolButton>(calendar, "Close_Button");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->text(), "Return");
  click(calendar, "Close_Button");
  // The appointment form stays open behind the main window.
  EXPECT_EQ(session_->engine().active()->title(), "Almanor");
  EXPECT_TRUE(planner()->isVisible());
  EXPECT_TRUE(planner()->isActiveWindow());
}

TEST_F(RealFormsTest, ANewAppointmentTypedInEditModeIsSavedOnTheAnswerYes) {
  // Thursday has no stored appointment, so a second click on its first row starts a new record
  // that is already in edit mode. Wednesday's row holds a stored one, which needs F9 before it can
  // be changed.
  FormWindow* calendar = secondClickOnTheFirstRow("THU");
  ASSERT_NE(calendar, nullptr);
  ASSERT_TRUE(calendar->form().isEdit());
  auto* name = widgetOf<QWidget>(calendar, "Name");
  ASSERT_NE(name, nullptr);
  auto* editor = name->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(calendar->focusWidget(), editor);
  // Selecting everything first makes the typed name replace the text a new record starts with,
  // instead of being added to it.
  editor->selectAll();
  QTest::keyClicks(editor, "Haircut");
  EXPECT_EQ(calendar->form().obj("FieldGroup.Name").displayText(), "Haircut");

  // The answer has to be set before the click, because the question comes up and is answered while
  // the click is being handled.
  boxes_.answer("Yes");
  click(calendar, "Close_Button");
  EXPECT_EQ(
      boxes_.answered(),
      std::vector<std::string>{"Save changes: Do you want to save your changes to this record?"});
  EXPECT_EQ(session_->engine().active()->title(), "Almanor");
  auto* thursday = widgetOf<QTableView>(planner(), "THU");
  ASSERT_NE(thursday, nullptr);
  // Column 0 of a day list holds the name. Finding it here shows that the planner's list was
  // refreshed after the save, not just that the record was written.
  EXPECT_EQ(thursday->model()->index(0, 0).data().toString(), "Haircut");
}

// A value the field refuses stays on the screen as typed, with the message
// in the status line, and the keyboard stays in the field.
TEST_F(RealFormsTest, ARefusedValueStaysInItsFieldWithTheFocus) {
  FormWindow* calendar = secondClickOnTheFirstRow("THU");
  ASSERT_NE(calendar, nullptr);
  auto* date = widgetOf<QWidget>(calendar, "Date");
  ASSERT_NE(date, nullptr);
  auto* editor = date->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  // Taken before anything is typed, so that the last check can tell the field's value from the
  // text on the screen: the editor reads "soon" while the value is still the old date.
  const Value stored = calendar->form().obj("FieldGroup.Date").value();
  typeAndTab(editor, "soon");
  EXPECT_EQ(editor->text(), "soon");
  EXPECT_EQ(calendar->focusWidget(), editor);
  EXPECT_EQ(widgetOf<QLabel>(calendar, "StatusLine")->text(), "Value is not a valid date");
  // A click into another field does not take it away either.
  auto* name = widgetOf<QWidget>(calendar, "Name")->findChild<QLineEdit*>();
  ASSERT_NE(name, nullptr);
  QTest::mouseClick(name, Qt::LeftButton);
  settle();
  EXPECT_EQ(editor->text(), "soon");
  EXPECT_EQ(calendar->focusWidget(), editor);
  EXPECT_EQ(calendar->form().obj("FieldGroup.Date").value(), stored);
}

// The appointment form refuses its window's own minimise and restore
// buttons: its window stays as it was.
TEST_F(RealFormsTest, TheAppointmentFormsWindowStaysAsItWasWhenItRefuses) {
  FormWindow* calendar = secondClickOnTheFirstRow("WED");
  ASSERT_NE(calendar, nullptr);
  // The checks below mean something only from a maximised start: an accepted showMinimized would
  // make the window minimised, and an accepted showNormal would end the maximised state.
  ASSERT_TRUE(calendar->isMaximized());
  calendar->showMinimized();
  settle();
  EXPECT_FALSE(calendar->isMinimized());
  EXPECT_TRUE(calendar->isMaximized());
  calendar->showNormal();
  settle();
  EXPECT_TRUE(calendar->isMaximized());
  EXPECT_EQ(session_->engine().active()->title(), "Calendar");
}

TEST_F(RealFormsTest, TheCardFileButtonShowsTheCardFile) {
  click(planner(), "CardFile_Button");
  ASSERT_NE(windowTitled("Card File"), nullptr);
  EXPECT_TRUE(windowTitled("Card File")->isVisible());
  EXPECT_EQ(session_->engine().active()->title(), "Card File");
}

TEST_F(RealFormsTest, TheCalendarReportOpensInAWindowOfItsOwn) {
  click(planner(), "Reports_Button");
  FormWindow* reports = windowTitled("Almanor Reports");
  ASSERT_NE(reports, nullptr);
  ASSERT_TRUE(reports->isVisible());
  EXPECT_EQ(session_->engine().active()->title(), "Almanor Reports");

  click(reports, "View_Button");
  ReportWindow* shown = nullptr;
  // A report window is not a FormWindow, so it is looked for among the application's top-level
  // widgets. Hidden ones are passed over.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* r = qobject_cast<ReportWindow*>(w); r && r->isVisible()) shown = r;
  ASSERT_NE(shown, nullptr);
  EXPECT_GE(shown->document().pageCount(), 1);
  EXPECT_EQ(shown->windowTitle(), "Calendar, week ending 08/21/94");
}

TEST_F(RealFormsTest, TheWeekPickerIsADialogOfItsOwn) {
  click(planner(), "WeekPick_Button");
  EXPECT_EQ(visibleTitles(), (std::vector<std::string>{"Almanor", "Calendar Search"}));
  // Three pickers have the same title, so a search by title could return the wrong one. The
  // engine's active form leads to the one the button opened.
  FormWindow* picker = session_->windowOf(*session_->engine().active());
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->form().title(), "Calendar Search");
  ASSERT_TRUE(picker->isVisible());
  EXPECT_TRUE(picker->windowFlags() & Qt::Dialog);
  EXPECT_FALSE(picker->isMaximized());
  EXPECT_TRUE(planner()->isVisible());
  // The week field, the paste target, is light blue while the picker is in front.
  auto* week = widgetOf<QWidget>(planner(), "WeekEndingDate");
  ASSERT_NE(week, nullptr);
  EXPECT_EQ(week->palette().color(QPalette::Base), QColor(0xAD, 0xD8, 0xE6));
}

TEST_F(RealFormsTest, TheDayListsShowTheNamesButNotTheTaskNumbers) {
  auto* wednesday = widgetOf<QTableView>(planner(), "WED");
  ASSERT_NE(wednesday, nullptr);
  // The model keeps the task number in column 1, beside the name in column 0. The first check
  // makes sure the number is really there, so that what follows is about its place and not about a
  // missing value.
  const QModelIndex taskNo = wednesday->model()->index(0, 1);
  ASSERT_EQ(taskNo.data().toString(), "1");
  // The number stands at the right of its column, beyond the frame's edge.
  const QRect cell = wednesday->visualRect(taskNo);
  EXPECT_EQ(taskNo.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  // Right edge of the cell, less the digit's width and 4 pixels, gives about where the number
  // begins. If the cell ends at 260 and the digit is 7 wide, that is 249, and the viewport must be
  // narrower than that for the number to stay out of sight.
  EXPECT_GT(cell.right() - wednesday->fontMetrics().horizontalAdvance("1") - 4,
            wednesday->viewport()->width());
}

// Closing the planner's window while an appointment waits to be saved asks
// about it first; Cancel keeps every window as it was.
TEST_F(RealFormsTest, CancelOnTheSaveQuestionOfTheShutDownKeepsEveryWindow) {
  FormWindow* calendar = secondClickOnTheFirstRow("THU");
  ASSERT_NE(calendar, nullptr);
  auto* editor = widgetOf<QWidget>(calendar, "Name")->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "Haircut");
  // Counted before the close, so that a hidden companion lost during the cancelled shut-down is
  // noticed too; the visible titles alone would not show it.
  const std::size_t open = session_->engine().forms().size();
  boxes_.answer("Cancel");
  planner()->close();
  settle();
  EXPECT_EQ(
      boxes_.answered(),
      std::vector<std::string>{"Save changes: Do you want to save your changes to this record?"});
  EXPECT_EQ(session_->engine().forms().size(), open);
  EXPECT_EQ(visibleTitles(), (std::vector<std::string>{"Almanor", "Calendar"}));
  EXPECT_EQ(calendar->form().obj("FieldGroup.Name").displayText(), "Haircut");
}

// A logout asks as the planner's Close does. A termination signal closes
// the planner as its Close does, without a box: a pending change is kept
// when it can be stored, and refused text is dropped with the stored record
// as it was.
class EndOfSessionTest : public RealFormsTest {
 protected:
  // Ends the session by a real SIGTERM and returns once the session is destroyed. A test that
  // calls this must not touch session_ or its windows afterwards; it can read only the tables.
  void terminate() {
    // The watch must be in place before the signal is raised, or the default action of SIGTERM
    // would end the whole test program.
    auto watch = TerminationSignals::watch([this] { session_->closeWithoutAsking(); });
    ASSERT_TRUE(watch) << watch.error().message;
    bool ended = false;
    session_->onLastClosed([&ended] { ended = true; });
    ASSERT_EQ(std::raise(SIGTERM), 0);
    // The close is carried out by the event loop, not inside raise, so events are processed until
    // the callback reports the end. The limit of five seconds turns a close that never comes into
    // a failed check instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ended && std::chrono::steady_clock::now() < deadline) QApplication::processEvents();
    EXPECT_TRUE(ended);
    // Destroying the session here also drops the callback that refers to the local flag, before
    // that flag goes out of scope.
    session_.reset();
    settle();
  }
  std::vector<std::string> stored() { return storedAppointments(tables_); }
  // Descriptions are compared instead of a count, so a failing test prints what the data check
  // found. An empty list means it found nothing.
  std::vector<std::string> findings() {
    std::vector<std::string> found;
    for (const tables::Finding& f : tables::checkDataFolder(tables_))
      found.push_back(tables::describe(f));
    return found;
  }
  // Leaves the new Thursday record pending, with its name typed but not saved. A fatal check in
  // here ends only this helper, and the calling test carries on.
  void typeNewAppointment(const char* name) {
    FormWindow* calendar = secondClickOnTheFirstRow("THU");
    ASSERT_NE(calendar, nullptr);
    auto* editor = widgetOf<QWidget>(calendar, "Name")->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, name);
  }
};

TEST_F(EndOfSessionTest, ALogoutAsksTheSaveQuestionAndCancelGoesOn) {
  typeNewAppointment("Haircut");
  const std::size_t open = session_->engine().forms().size();
  boxes_.answer("Cancel");
  EXPECT_FALSE(session_->closeForLogout(true));
  EXPECT_EQ(session_->engine().forms().size(), open);
  EXPECT_EQ(visibleTitles(), (std::vector<std::string>{"Almanor", "Calendar"}));
  boxes_.answer("Yes");
  EXPECT_TRUE(session_->closeForLogout(true));
  EXPECT_TRUE(session_->engine().forms().empty());
  // The list of answered questions grows over both calls: one for Cancel and one for Yes.
  EXPECT_EQ(boxes_.answered().size(), 2U);
  // Haircut was entered last but stands between the other two, as its date does.
  EXPECT_EQ(stored(), (std::vector<std::string>{"Dentist 08/17/94", "Haircut 08/18/94",
                                                "Board meeting 08/19/94"}));
}

TEST_F(EndOfSessionTest, AValidPendingAppointmentIsStored) {
  typeNewAppointment("Haircut");
  terminate();
  EXPECT_EQ(stored(), (std::vector<std::string>{"Dentist 08/17/94", "Haircut 08/18/94",
                                                "Board meeting 08/19/94"}));
  EXPECT_EQ(findings(), std::vector<std::string>{});
}

TEST_F(EndOfSessionTest, RefusedTextIsDroppedAndTheDataStaysAsItWas) {
  FormWindow* calendar = secondClickOnTheFirstRow("WED");
  ASSERT_NE(calendar, nullptr);
  auto* date = widgetOf<QWidget>(calendar, "Date")->findChild<QLineEdit*>();
  ASSERT_NE(date, nullptr);
  QTest::keyClick(date, Qt::Key_F9);
  ASSERT_TRUE(calendar->form().isEdit());
  typeAndTab(date, "soon");
  // The refused text has to be still on the screen when the signal arrives, otherwise the test
  // would only close an unchanged record.
  ASSERT_EQ(date->text(), "soon");
  const std::vector<std::string> before = stored();
  terminate();
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(findings(), std::vector<std::string>{});
}

// The planner's File menu holds its import and exports between Folder and
// Close; the companions' hold only those two.
TEST_F(RealFormsTest, OnlyThePlannersFileMenuOffersImportAndExport) {
  auto fileMenu = [](const FormWindow* window) {
    std::vector<std::string> texts;
    auto* menu = window ? window->findChild<QMenu*>(QStringLiteral("FileMenu")) : nullptr;
    // A fatal check would not compile here, since it returns nothing from a lambda that returns a
    // list. A missing window or menu is therefore reported and gives an empty list.
    EXPECT_NE(menu, nullptr);
    if (!menu) return texts;
    // Separators become "-", so the comparison covers the grouping and order of the entries as
    // well as their texts. The ampersands mark the shortcut letters and are part of the text.
    for (const QAction* action : menu->actions())
      texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    return texts;
  };
  EXPECT_EQ(fileMenu(planner()), (std::vector<std::string>{
                                     "&Folder...", "-", "&Import...", "&Export Appointments...",
                                     "Export &To-Do Items...", "Export C&ards...", "-", "&Close"}));
  for (const char* companion : {"Calendar", "To Do", "Card File", "Almanor Reports"})
    EXPECT_EQ(fileMenu(windowTitled(companion)),
              (std::vector<std::string>{"&Folder...", "-", "&Close"}))
        << companion;
}

TEST_F(RealFormsTest, TheCloseButtonEndsEveryForm) {
  bool ended = false;
  // Set before the click, as the last form closes while the click is handled.
  session_->onLastClosed([&] { ended = true; });
  click(planner(), "Exit_Button");
  EXPECT_TRUE(session_->engine().forms().empty());
  EXPECT_TRUE(session_->windows().empty());
  EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace almanor::desktop::test
