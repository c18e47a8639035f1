#pragma once
// One sync of the data folder with a server, as the command line and the
// desktop's File menu run it: the server's calendar and address book found
// (made where it has none), then both brought level with the folder's
// records. A Qt application object must exist; the tables are those of the
// running program, so its open windows see every change at once.

#include <string>
#include <vector>

#include "app/sync_keyring.h"
#include "host/core/date.h"
#include "host/core/result.h"
#include "host/table/table_space.h"

namespace almanor::app {

struct SyncAttempt {
  // The server took the user name and password: the folder now keeps the
  // server and the user name (never the password) for the next sync.
  bool loggedIn = false;
  bool refused = false;            // the server refused the user name or password
  Result<std::string> summary;     // what the sync did, or why it failed
  std::vector<std::string> notes;  // each item skipped, and why
};

// `today` places the range the occurrences of recurring events are made in.
SyncAttempt syncWithServer(table::TableSpace& tables, const SyncAccount& account,
                           const std::string& password, Date today);

}  // namespace almanor::app
