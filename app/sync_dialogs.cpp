/*
 * Shows the windows of a desktop sync. The two questions block until answered and hand back plain
 * values, or nothing when cancelled; they neither contact the server nor touch the keyring, which
 * is left to the caller. The progress box does not block: it is shown, painted once, and stays up
 * until its owner is destroyed.
 */
#include "app/sync_dialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace almanor::app {

std::optional<ServerLogin> askForServer(QWidget* parent) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Connect to a server");
  // The widgets are made without a parent. The layouts set on the dialog give them one, and the
  // dialog on the stack deletes them when this function returns.
  auto* url = new QLineEdit;
  url->setPlaceholderText("https://");
  url->setMinimumWidth(320);
  auto* user = new QLineEdit;
  auto* password = new QLineEdit;
  password->setEchoMode(QLineEdit::Password);
  auto* keep = new QCheckBox("Keep the password in the system keyring");
  keep->setChecked(true);
  auto* fields = new QFormLayout;
  fields->addRow("Server &URL:", url);
  fields->addRow("User &name:", user);
  fields->addRow("&Password:", password);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QPushButton* connect = buttons->button(QDialogButtonBox::Ok);
  connect->setText("&Connect");
  // Connect starts disabled since both fields are empty, and textChanged has not fired yet.
  connect->setEnabled(false);
  // Captures the pointers by value. A URL of only spaces leaves the button disabled; a missing
  // password does not.
  const auto complete = [=] {
    connect->setEnabled(!url->text().trimmed().isEmpty() && !user->text().isEmpty());
  };
  QObject::connect(url, &QLineEdit::textChanged, &dialog, complete);
  QObject::connect(user, &QLineEdit::textChanged, &dialog, complete);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(fields);
  layout->addWidget(keep);
  layout->addWidget(buttons);
  // The fields can still be read after exec() returns, because the dialog is only hidden then. The
  // URL is trimmed as in the check above, while user name and password go out as typed.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return ServerLogin{
      .account = {.url = url->text().trimmed().toStdString(), .user = user->text().toStdString()},
      .password = password->text().toStdString(),
      .keepPassword = keep->isChecked()};
}

std::optional<std::string> askForPassword(QWidget* parent, const SyncAccount& account) {
  // getText returns an empty string on cancel, so only this flag tells a cancelled question from
  // an empty password.
  bool given = false;
  const QString password = QInputDialog::getText(
      parent, "Sync",
      QString::fromStdString("The password of " + account.user + " on " + account.url + ":"),
      QLineEdit::Password, {}, &given);
  if (!given) return std::nullopt;
  return password.toStdString();
}

namespace {

// Neither Escape nor the window's close button ends it: only its owner does.
class BusyBox final : public QDialog {
 public:
  explicit BusyBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Sync");
    setWindowModality(Qt::ApplicationModal);
    auto* bar = new QProgressBar;
    // A range of 0 to 0 makes the bar show activity without a percentage.
    bar->setRange(0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Syncing with the server..."));
    layout->addWidget(bar);
  }
  // QDialog handles Escape by calling reject(), so an empty one leaves the box open.
  void reject() override {}

 protected:
  // Covers the window's close button; a close() from code is ignored as well, so the box has to be
  // destroyed to go away.
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

}  // namespace

// Uses show() and not exec(), which would wait here and keep the caller from starting the sync.
// User input is left out of the event pass, so no click reaches a window in between.
SyncProgress::SyncProgress(QWidget* parent) : box_(std::make_unique<BusyBox>(parent)) {
  box_->show();
  // Painted before the first request waits on the network.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Defined here because the header only declares QDialog, and deleting box_ needs the complete
// type.
SyncProgress::~SyncProgress() = default;

}  // namespace almanor::app
