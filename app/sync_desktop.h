#pragma once
// File → Sync on the desktop: the sync of the session's own tables with the
// server, asking for the server the first time and for the password when
// the keyring holds none, behind a modal box while it runs.

#include <string>

#include "host/core/date.h"
#include "host/core/result.h"
#include "host/table/table_space.h"

namespace almanor::app {

// The text for the status line (what the sync did, and each item it
// skipped); an error for an "Error" box. Cancelling a question syncs
// nothing and says so.
Result<std::string> syncFromDesktop(table::TableSpace& tables, Date today);

}  // namespace almanor::app
