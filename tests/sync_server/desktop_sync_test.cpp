// File -> Sync's windows on the desktop, against a Radicale server and with
// no keyring to be had: the first sync asks for the server in "Connect to a
// server", a later one only for the password; while it runs a modal box that
// no Escape closes holds every other window; a cancelled question syncs
// nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>

#include "app/sync_desktop.h"
#include "host/table/table_space.h"
#include "planner/sync/settings.h"
#include "planner/tables/system_tables.h"
#include "tests/support/radicale_server.h"
#include "tests/support/scenario.h"
#include "tests/support/temp_folder.h"

namespace almanor {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// What the user does with the dialog that opens next, once it is there.
void whenAsked(std::function<void(QDialog&)> answer) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, answer] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->findChild<QLineEdit*>()) return;
    poll->deleteLater();
    answer(*dialog);
  });
  poll->start(10);
}

void typeInto(QDialog& dialog, const std::vector<std::string>& texts) {
  const QList<QLineEdit*> fields = dialog.findChildren<QLineEdit*>();
  ASSERT_EQ(fields.size(), static_cast<qsizetype>(texts.size()));
  for (qsizetype i = 0; i < fields.size(); ++i)
    fields[i]->setText(QString::fromStdString(texts[static_cast<std::size_t>(i)]));
}

class DesktopSync : public ::testing::Test {
 protected:
  void SetUp() override {
    // No keyring: the session bus is one that is not there.
    setenv("DBUS_SESSION_BUS_ADDRESS",
           ("unix:path=" + (folder_.path() / "no-bus").string()).c_str(), 1);
    if (Status started = server_.start(); !started)
      GTEST_SKIP() << "Radicale cannot start: " << started.error().message;
    ASSERT_TRUE(tables::setUpDataDirectory(space_));
  }
  void TearDown() override {
    if (!IsSkipped()) testing::expectConsistentFolder(space_);
  }

  Result<std::string> sync() {
    return app::syncFromDesktop(space_, Date::fromYmd(1994, 8, 16).value());
  }

  testing::RadicaleServer server_;
  testing::TempFolder folder_;
  table::TableSpace space_{folder_.path()};
};

TEST_F(DesktopSync, TheFirstSyncAsksForTheServerAndALaterOneForThePassword) {
  whenAsked([&](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Connect to a server");
    const QList<QLineEdit*> fields = dialog.findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[2]->echoMode(), QLineEdit::Password);
    QPushButton* ok = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
      if (button->text() == "&Connect") ok = button;
    ASSERT_TRUE(ok);
    EXPECT_FALSE(ok->isEnabled());  // until the server and the user are given
    typeInto(dialog, {server_.url(), server_.user(), server_.password()});
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
  });
  // Whatever is modal while the sync runs is the box that waits for it.
  QString modalWhileSyncing;
  bool escapeClosedIt = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* busy = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!busy || !busy->findChild<QProgressBar*>()) return;
    modalWhileSyncing = busy->windowTitle();
    busy->reject();
    escapeClosedIt = escapeClosedIt || !busy->isVisible();
  });
  watch.start(1);
  auto first = sync();
  watch.stop();
  ASSERT_TRUE(first) << first.error().message;
  EXPECT_THAT(*first, StartsWith("Synced: nothing changed"));
  EXPECT_THAT(*first, HasSubstr("the password is not kept: the system keyring is not available"));
  EXPECT_EQ(modalWhileSyncing, "Sync");
  EXPECT_FALSE(escapeClosedIt);
  auto kept = sync::readSettings(space_);
  ASSERT_TRUE(kept && *kept);
  EXPECT_EQ(**kept, (sync::ServerSettings{.server = server_.url(), .user = server_.user()}));

  whenAsked([&](QDialog& dialog) {
    EXPECT_THAT(dialog.findChild<QLineEdit*>()->echoMode(), QLineEdit::Password);
    typeInto(dialog, {server_.password()});
    dialog.accept();
  });
  auto second = sync();
  ASSERT_TRUE(second) << second.error().message;
  EXPECT_THAT(*second, StartsWith("Synced: nothing changed"));

  whenAsked([&](QDialog& dialog) {
    typeInto(dialog, {"not-the-password"});
    dialog.accept();
  });
  auto refused = sync();
  ASSERT_FALSE(refused);
  EXPECT_THAT(refused.error().message, HasSubstr("refused the user name or password"));
}

TEST_F(DesktopSync, ACancelledQuestionSyncsNothing) {
  whenAsked([](QDialog& dialog) { dialog.done(QDialog::Rejected); });
  auto cancelled = sync();
  ASSERT_TRUE(cancelled) << cancelled.error().message;
  EXPECT_EQ(*cancelled, "Sync cancelled");
  auto kept = sync::readSettings(space_);
  ASSERT_TRUE(kept);
  EXPECT_FALSE(*kept);
}

}  // namespace
}  // namespace almanor
