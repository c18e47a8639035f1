#pragma once
// `almanor sync`: the folder's records synced with a CalDAV/CardDAV server,
// on a data folder the program has claimed and set up.

#include <iosfwd>

#include "app/sync_options.h"
#include "host/core/date.h"
#include "host/table/table_space.h"

namespace almanor::app {

struct Console {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// Makes the Qt application object the network and the keyring need from
// `argc` and `argv`. The summary on `console.out`; the exit status: 0 synced
// (or, with --forget, the password removed), 1 when the sync failed (the
// reason on `console.err`), 2 when no server is set up and none is given.
int syncFromCommandLine(const SyncOptions& options, table::TableSpace& tables, Date today,
                        int& argc, char** argv, Console console);

}  // namespace almanor::app
