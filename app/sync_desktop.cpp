#include "app/sync_desktop.h"

#include <QApplication>
#include <optional>

#include "app/sync_dialogs.h"
#include "app/sync_keyring.h"
#include "app/sync_session.h"
#include "planner/sync/settings.h"

namespace almanor::app {
namespace {

constexpr const char* kCancelled = "Sync cancelled";

// The password to try, and whether a login it passes keeps it.
struct Login {
  SyncAccount account;
  std::string password;
  bool keep = true;
  bool fromKeyring = false;
};

// The server set up for the folder, with the password the keyring holds or
// the user types; the server itself asked for when none is set up. Nothing
// when the user cancelled.
Result<std::optional<Login>> askLogin(table::TableSpace& tables, const SyncKeyring& keyring,
                                      QWidget* parent) {
  auto settings = sync::readSettings(tables);
  if (!settings) return settings.error();
  if (!*settings) {
    std::optional<ServerLogin> asked = askForServer(parent);
    if (!asked) return std::optional<Login>();
    // The keyring knows the server by the address as it is kept.
    asked->account.url = sync::normalServerUrl(asked->account.url);
    return std::optional<Login>(Login{.account = std::move(asked->account),
                                      .password = std::move(asked->password),
                                      .keep = asked->keepPassword,
                                      .fromKeyring = false});
  }
  Login login{.account = {.url = (*settings)->server, .user = (*settings)->user},
              .password = {},
              .keep = true,
              .fromKeyring = false};
  if (auto kept = keyring.read(login.account); kept && *kept) {
    login.password = **kept;
    login.fromKeyring = true;
    return std::optional<Login>(std::move(login));
  }
  std::optional<std::string> typed = askForPassword(parent, login.account);
  if (!typed) return std::optional<Login>();
  login.password = std::move(*typed);
  return std::optional<Login>(std::move(login));
}

SyncAttempt syncShowingProgress(table::TableSpace& tables, const Login& login, Date today,
                                QWidget* parent) {
  const SyncProgress progress(parent);
  return syncWithServer(tables, login.account, login.password, today);
}

}  // namespace

Result<std::string> syncFromDesktop(table::TableSpace& tables, Date today) {
  QWidget* parent = QApplication::activeWindow();
  const SyncKeyring keyring;
  auto asked = askLogin(tables, keyring, parent);
  if (!asked) return asked.error();
  if (!*asked) return std::string(kCancelled);
  Login& login = **asked;
  SyncAttempt attempt = syncShowingProgress(tables, login, today, parent);
  // A kept password the server no longer takes is asked for again, once.
  if (attempt.refused && login.fromKeyring) {
    std::optional<std::string> typed = askForPassword(parent, login.account);
    if (!typed) return std::string(kCancelled);
    login.password = std::move(*typed);
    login.fromKeyring = false;
    attempt = syncShowingProgress(tables, login, today, parent);
  }
  std::string kept;
  if (attempt.loggedIn && login.keep && !login.fromKeyring) {
    if (Status written = keyring.write(login.account, login.password); !written)
      kept = "; the password is not kept: " + written.error().message;
  }
  if (!attempt.summary) return fail(attempt.summary.error().message + kept);
  std::string text = *attempt.summary + kept;
  for (const std::string& note : attempt.notes) text += "; " + note;
  return text;
}

}  // namespace almanor::app
