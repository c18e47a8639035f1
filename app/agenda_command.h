#pragma once
// `almanor agenda`: the appointments of some weeks and the open to-do items,
// listed on standard output for scripts and cron jobs. It only reads: a
// missing folder or table is an error, never made, and a table of an earlier
// format is refused, never brought over; it takes no lock.

#include <filesystem>
#include <iosfwd>

#include "app/command_options.h"
#include "host/core/date.h"

namespace almanor::app {

// The exit status: 0 listed, 1 when a table cannot be read, 2 for a week that
// is no date (the reason on `err`).
int listAgenda(const AgendaOptions& options, const std::filesystem::path& folder, Date today,
               std::ostream& out, std::ostream& err);

}  // namespace almanor::app
