// The planner's File menu under a real window manager, from the keyboard:
// the file dialogs and the windows of the sync come up in front, transient
// for the planner and with the focus in them; once they close, the planner
// is in front again with the focus where it was.

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressBar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/program_commands.h"
#include "app/sync_session.h"
#include "planner/exchange/folder_import.h"
#include "tests/support/radicale_server.h"
#include "wm_fixture.h"

namespace almanor::desktop::test {
namespace {

constexpr auto kStepsDeadline = std::chrono::seconds(30);

constexpr const char* kHaircut =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n"
    "BEGIN:VEVENT\r\nUID:haircut\r\nDTSTAMP:19940801T000000Z\r\nDTSTART;VALUE=DATE:19940818\r\n"
    "SUMMARY:Haircut\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

// What the user does, step by step: each step waits until what it needs is
// there and the keys of the step before have gone out. The steps go on while
// a dialog runs an event loop of its own.
class Steps {
 public:
  explicit Steps(std::function<std::string()> describe) : describe_(std::move(describe)) {}
  ~Steps() {
    if (typing_ > 0) waitpid(typing_, nullptr, 0);
  }
  Steps(const Steps&) = delete;
  Steps& operator=(const Steps&) = delete;

  // Once `ready` holds, `act`.
  void when(std::string what, std::function<bool()> ready, std::function<void()> act) {
    steps_.push_back({std::move(what), std::move(ready), std::move(act)});
  }
  // Keys as the user types them, through the X server into the window that
  // has the focus (xdotool's arguments).
  void keys(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    when(
        "xdotool " + args[1], [] { return true; }, [this, args] { typing_ = startProgram(args); });
  }
  ::testing::AssertionResult run() {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [this] { advance(); });
    poll.start(20);
    deadline_ = Clock::now() + kStepsDeadline;
    while ((next_ < steps_.size() || typing_ > 0) && Clock::now() < deadline_)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (next_ == steps_.size() && typing_ <= 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "waited in vain for: "
           << (next_ < steps_.size() ? steps_[next_].what : "the keys to go out") << "; "
           << describe_();
  }

 private:
  struct Step {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> act;
  };
  void advance() {
    // A dialog's own event loop holds run()'s: past the deadline the
    // dialogs are closed, so that the run ends and says what it waited for.
    if (Clock::now() >= deadline_) {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      return;
    }
    if (typing_ > 0 && waitpid(typing_, nullptr, WNOHANG) == 0) return;
    typing_ = -1;
    if (next_ >= steps_.size() || !steps_[next_].ready()) return;
    steps_[next_++].act();
  }

  std::function<std::string()> describe_;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  pid_t typing_ = -1;
  Clock::time_point deadline_ = Clock::time_point::max();
};

class FileMenuTest : public WindowManagerTest {
 protected:
  void SetUp() override {
    if (startProgram({"xdotool", "version"}) < 0) GTEST_SKIP() << "no xdotool to type with";
    // No keyring: the session bus is one that is not there.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir_.path() / "no-bus").string()).c_str(),
           1);
    WindowManagerTest::SetUp();
    // The pointer on the planner's title bar: no object's hint takes the
    // status line meanwhile.
    const QPoint corner = planner()->geometry().topLeft();
    ASSERT_TRUE(probe_.move(corner.x() + 2, corner.y() - 4));
    settle();
    session_->message("");
    focusBefore_ = QApplication::focusWidget();
  }
  form::ProgramCommands programCommands() override { return app::programCommands(tables_, clock_); }

  // The modal dialog of this kind in front, the one the window manager has
  // active.
  template <class D>
  D* dialogInFront() const {
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return nullptr;
    return probe_.activeWindow() == static_cast<std::uint32_t>(dialog->winId()) ? dialog : nullptr;
  }
  // A file dialog in front with the focus in its file name: what is typed
  // goes there, not into the list of files.
  QFileDialog* fileDialogInFront() const {
    auto* dialog = dialogInFront<QFileDialog>();
    const QWidget* focus = QApplication::focusWidget();
    return dialog && dialog->isAncestorOf(focus) &&
                   focus->objectName() == QLatin1String("fileNameEdit")
               ? dialog
               : nullptr;
  }
  // Every message box is answered once it is in front.
  void press(QWidget* widget, QPoint at) override {
    if (auto* box = qobject_cast<QMessageBox*>(widget->window())) {
      EXPECT_TRUE(inFront(box));
    }
    WindowManagerTest::press(widget, at);
  }
  // A dialog in front, with the focus in it and standing over the planner.
  void expectAskingOverThePlanner(const QWidget* dialog) const {
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget())) << "the focus is not in it";
    EXPECT_EQ(probe_.transientFor(static_cast<std::uint32_t>(dialog->winId())),
              static_cast<std::uint32_t>(planner()->winId()))
        << "not transient for the planner";
  }
  // The File menu by its key, then the entry by its accelerator.
  void fileEntry(Steps& steps, const char* accelerator) {
    steps.keys({"key", "alt+f"});
    steps.when(
        "the File menu", [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
        [] {});
    steps.keys({"key", accelerator});
  }
  // A file dialog in front; then the path typed and Return.
  void chooseFile(Steps& steps, const std::filesystem::path& file) {
    steps.when(
        "a file dialog in front with the focus", [this] { return fileDialogInFront() != nullptr; },
        [this] { expectAskingOverThePlanner(fileDialogInFront()); });
    steps.keys({"type", "--delay", "20", file.string()});
    steps.keys({"key", "Return"});
  }
  Steps steps() {
    return Steps([this] {
      const QWidget* modal = QApplication::activeModalWidget();
      return "in front: " + titleOf(probe_.activeWindow().value_or(0)) + ", modal: " +
             (modal ? "\"" + modal->windowTitle().toStdString() + "\"" : std::string("none"));
    });
  }
  // The planner in front once more, the focus back in the widget that had it.
  void expectThePlannerBack() {
    // The window manager hands the planner its activation back a moment
    // after the dialog has gone.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while ((!engineActiveInFront() || QApplication::focusWidget() != focusBefore_) &&
           Clock::now() < deadline)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(engineActiveInFront());
    EXPECT_EQ(session_->engine().active()->title(), "Almanor");
    EXPECT_EQ(QApplication::focusWidget(), focusBefore_)
        << "the focus is in "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("nothing"));
  }
  std::filesystem::path write(const char* name, const char* text) const {
    const std::filesystem::path file = dir_.path() / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  std::vector<std::string> thursday() const {
    std::vector<std::string> rows;
    auto* day = widgetOf<QTableView>(planner(), "THU");
    for (int row = 0; day && row < day->model()->rowCount(); ++row)
      rows.push_back(day->model()->index(row, 0).data().toString().toStdString());
    return rows;
  }

  QWidget* focusBefore_ = nullptr;
};

TEST_F(FileMenuTest, AFileTypedInTheImportDialogIsImported) {
  const std::filesystem::path file = write("haircut.ics", kHaircut);
  Steps user = steps();
  fileEntry(user, "i");
  chooseFile(user, file);
  user.when(
      "the import done", [this] { return !session_->current().empty(); }, [] {});
  ASSERT_TRUE(user.run());
  EXPECT_EQ(session_->current(), "1 added, 0 updated, 0 skipped");
  EXPECT_EQ(thursday(), std::vector<std::string>{"Haircut"});
  expectThePlannerBack();
}

TEST_F(FileMenuTest, EscapeInTheImportDialogImportsNothing) {
  Steps user = steps();
  fileEntry(user, "i");
  user.when(
      "a file dialog in front with the focus", [this] { return fileDialogInFront() != nullptr; },
      [] {});
  user.keys({"key", "Escape"});
  user.when(
      "the dialog closed", [] { return QApplication::activeModalWidget() == nullptr; }, [] {});
  ASSERT_TRUE(user.run());
  table::TableSpace tables(dir_.path());
  EXPECT_EQ(storedAppointments(tables).size(), kAppointments.size());
  expectThePlannerBack();
}

// The cards written to a file typed in the dialog; written again to the same
// file once the dialog's question to replace it is answered Yes.
TEST_F(FileMenuTest, ExportCardsWritesTheTypedFileAndAsksBeforeReplacingIt) {
  const std::filesystem::path file = dir_.path() / "cards.vcf";
  {
    Steps user = steps();
    fileEntry(user, "a");
    chooseFile(user, file);
    user.when(
        "the export done", [this] { return !session_->current().empty(); }, [] {});
    ASSERT_TRUE(user.run());
  }
  EXPECT_EQ(session_->current(), "Cards exported to " + file.string());
  EXPECT_TRUE(std::filesystem::exists(file));
  expectThePlannerBack();

  std::ofstream(file, std::ios::binary) << "kept";
  session_->message("");
  boxes_.answer("Yes");
  {
    Steps user = steps();
    fileEntry(user, "a");
    chooseFile(user, file);
    user.when(
        "the export done", [this] { return !session_->current().empty(); }, [] {});
    ASSERT_TRUE(user.run());
  }
  ASSERT_EQ(boxes_.answered().size(), 1U);
  EXPECT_THAT(boxes_.answered().front(), ::testing::HasSubstr("cards.vcf already exists"));
  std::ifstream written(file, std::ios::binary);
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(written), {}), "kept");
  expectThePlannerBack();
}

TEST_F(FileMenuTest, TheCompanionsFileMenuHasNoneOfThePlannersEntries) {
  FormWindow* calendar = secondClickOnTheFirstRow("WED");
  ASSERT_NE(calendar, nullptr);
  auto* file = calendar->findChild<QMenu*>(QStringLiteral("FileMenu"));
  ASSERT_NE(file, nullptr);
  std::vector<std::string> entries;
  for (QAction* a : file->actions())
    if (!a->isSeparator()) entries.push_back(a->text().remove('&').toStdString());
  EXPECT_EQ(entries, (std::vector<std::string>{"Folder...", "Close"}));
}

// File -> Sync against a Radicale server holding an appointment another
// folder sent it.
class SyncMenuTest : public FileMenuTest {
 protected:
  void SetUp() override {
    if (Status started = server_.start(); !started)
      GTEST_SKIP() << "Radicale cannot start: " << started.error().message;
    testing::TempFolder other("almanor-other-");
    {
      table::TableSpace tables(other.path());
      ASSERT_TRUE(tables::setUpDataDirectory(tables));
      const std::filesystem::path file = other.path() / "haircut.ics";
      std::ofstream(file, std::ios::binary) << kHaircut;
      ASSERT_TRUE(exchange::importFiles({file}, tables, clock_.today()));
      const app::SyncAttempt sent =
          app::syncWithServer(tables, {.url = server_.url(), .user = server_.user()},
                              server_.password(), clock_.today());
      ASSERT_TRUE(sent.summary) << sent.summary.error().message;
    }
    FileMenuTest::SetUp();
  }
  // "Connect to a server" in front; then the server typed, field by field.
  void connect(Steps& steps, const std::string& password) {
    steps.when(
        "\"Connect to a server\" in front with the focus",
        [this] {
          const QDialog* asking = dialogInFront<QDialog>();
          return asking && asking->windowTitle() == "Connect to a server" &&
                 asking->isAncestorOf(QApplication::focusWidget());
        },
        [this] { expectAskingOverThePlanner(dialogInFront<QDialog>()); });
    steps.keys({"type", "--delay", "20", server_.url()});
    steps.keys({"key", "Tab"});
    steps.keys({"type", "--delay", "20", server_.user()});
    steps.keys({"key", "Tab"});
    steps.keys({"type", "--delay", "20", password});
    steps.keys({"key", "Return"});
  }

  testing::RadicaleServer server_;
};

// A click on the planner while the sync runs reaches no window: the box
// holds them all.
TEST_F(SyncMenuTest, TheSyncRunsBehindAModalBoxAndBringsTheServersRecords) {
  Steps user = steps();
  fileEntry(user, "y");
  connect(user, server_.password());
  bool boxSeen = false;
  user.when(
      "the sync's box, or the sync done",
      [this, &boxSeen] {
        const QWidget* modal = QApplication::activeModalWidget();
        boxSeen = boxSeen || (modal && modal->findChild<QProgressBar*>());
        return boxSeen || !session_->current().empty();
      },
      [this] {
        if (!session_->current().empty()) return;
        auto* button = widgetOf<QToolButton>(planner(), "CardFile_Button");
        const QPoint at = button->mapToGlobal(button->rect().center());
        probe_.click(at.x(), at.y());
      });
  user.when(
      "the sync done", [this] { return !session_->current().empty(); }, [] {});
  ASSERT_TRUE(user.run());
  QTest::qWait(300);  // a click held back meanwhile would land now
  settle();
  EXPECT_TRUE(boxSeen);
  EXPECT_THAT(session_->current(), ::testing::HasSubstr("1 received"));
  EXPECT_EQ(thursday(), std::vector<std::string>{"Haircut"});
  EXPECT_EQ(visibleTitles(), std::vector<std::string>{"Almanor"});
  expectThePlannerBack();
}

TEST_F(SyncMenuTest, AWrongPasswordEndsInAnErrorBoxInFront) {
  boxes_.answer("OK");
  Steps user = steps();
  fileEntry(user, "y");
  connect(user, "not-the-password");
  user.when(
      "the box answered", [this] { return !boxes_.answered().empty(); }, [] {});
  ASSERT_TRUE(user.run());
  settle();
  EXPECT_THAT(boxes_.answered(), ::testing::ElementsAre(::testing::StartsWith("Error: ")));
  EXPECT_THAT(thursday(), ::testing::Not(::testing::Contains("Haircut")));
  expectThePlannerBack();
}

}  // namespace
}  // namespace almanor::desktop::test
