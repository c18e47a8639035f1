#pragma once
// The windows of the sync on the desktop: the server to connect to, the
// password when the keyring has none, and the box shown while a sync runs.

#include <memory>
#include <optional>
#include <string>

#include "app/sync_keyring.h"

class QDialog;
class QWidget;

namespace almanor::app {

struct ServerLogin {
  SyncAccount account;
  std::string password;
  bool keepPassword = true;  // in the system keyring, once the server took it
};

// "Connect to a server": the URL, the user name and the password; nothing
// when cancelled.
std::optional<ServerLogin> askForServer(QWidget* parent);

// The password of `account`; nothing when cancelled.
std::optional<std::string> askForPassword(QWidget* parent, const SyncAccount& account);

// A modal box without buttons for as long as it lives: the windows take no
// gesture while the sync works with the tables.
class SyncProgress {
 public:
  explicit SyncProgress(QWidget* parent);
  ~SyncProgress();
  SyncProgress(const SyncProgress&) = delete;
  SyncProgress& operator=(const SyncProgress&) = delete;

 private:
  std::unique_ptr<QDialog> box_;
};

}  // namespace almanor::app
