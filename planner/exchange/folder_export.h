#pragma once
// Taking the appointments, to-do items or cards of a data folder out as the
// files other calendar and contacts programs read.

#include <chrono>
#include <filesystem>
#include <string>

#include "host/core/result.h"
#include "host/table/table_space.h"
#include "planner/exchange/recurrence.h"

namespace almanor::exchange {

enum class ExportKind { Appointments, ToDos, Cards };

// The file's text: the appointments of `days` (both included), or every
// to-do item, or every card; `now` is the time it is written (each
// component's DTSTAMP).
Result<std::string> exportText(ExportKind kind, DateRange days, table::TableSpace& space,
                               std::chrono::sys_seconds now);

// exportText written to `path`, replacing what it held.
Status exportFile(ExportKind kind, DateRange days, table::TableSpace& space,
                  std::chrono::sys_seconds now, const std::filesystem::path& path);

}  // namespace almanor::exchange
