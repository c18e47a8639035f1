#pragma once
// The password of a sync account in the system keyring (the Secret Service,
// or what the desktop offers), never in a file: no fallback to one is ever
// allowed. Each call waits for the keyring; a Qt application object must
// exist.

#include <optional>
#include <string>

#include "host/core/result.h"

namespace almanor::app {

// Whose password: the user on the server at `url`.
struct SyncAccount {
  std::string url;
  std::string user;
};

class SyncKeyring {
 public:
  // The password kept for `account`; nothing when none is kept. An error
  // says the keyring cannot be used (none running, access refused).
  Result<std::optional<std::string>> read(const SyncAccount& account) const;
  Status write(const SyncAccount& account, const std::string& password) const;
  // Removing a password that is not kept is no error.
  Status remove(const SyncAccount& account) const;
};

}  // namespace almanor::app
