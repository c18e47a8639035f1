#pragma once
// `almanor export` and `almanor import`: the appointments, to-do items and
// cards to and from the files other calendar and contacts programs read
// (planner/exchange), on a data folder the program has claimed and set up,
// so every record has its UID.

#include <chrono>
#include <iosfwd>

#include "app/exchange_options.h"
#include "host/core/date.h"
#include "host/table/table_space.h"

namespace almanor::app {

// Writes the file; `now` is the time it is written (each component's
// DTSTAMP). The exit status: 0 written, 1 when a table cannot be read or the
// file cannot be written (the reason on `err`).
int exportRecords(const ExportOptions& options, DayRange days, table::TableSpace& tables,
                  std::chrono::sys_seconds now, std::ostream& err);

// Reads every file, then stores what they hold by UID, one write batch per
// table; `today` places the range recurring events are expanded into. What
// it did on `out`, each record skipped on `err`. The exit status: 0 stored,
// 1 when a file cannot be read (nothing is stored) or a table cannot be
// written.
int importFiles(const ImportOptions& options, table::TableSpace& tables, Date today,
                std::ostream& out, std::ostream& err);

}  // namespace almanor::app
