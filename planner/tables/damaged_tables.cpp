#include "planner/tables/damaged_tables.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "host/table/table.h"
#include "planner/tables/week.h"

namespace almanor::tables {
namespace {

bool damaged(table::TableSpace& space, std::string_view file) {
  auto opened = space.open(file);
  return !opened || !(*opened)->quickCheck();
}

// A report table larger than this is made anew unread: SQLite's quick check
// reads every page, and checking a leftover report of some thousand rows
// costs more than making the empty table.
constexpr std::uintmax_t kReportCheckedUpTo = std::uintmax_t{1} << 20;

// A report table to remove: damaged, or too large to be worth checking.
bool reportToRemove(table::TableSpace& space, const SystemTable& t) {
  const auto path = space.pathOf(t.file);
  std::error_code error;
  const std::uintmax_t size = path ? std::filesystem::file_size(*path, error) : 0;
  return !path || error || size > kReportCheckedUpTo || damaged(space, t.file);
}

}  // namespace

bool readAtStart(const SystemTable& table) {
  const auto& days = weekDays();
  return table.file == "EOW.DB" || std::any_of(days.begin(), days.end(), [&](const WeekDay& day) {
           return day.table == table.file;
         });
}

std::string damagedName(const std::string& file) {
  return file + ".damaged";
}

Result<std::vector<std::string>> setAsideDamagedTables(table::TableSpace& space) {
  std::vector<std::string> setAside;
  for (const SystemTable& t : systemTables()) {
    if (!t.rebuilt || !space.exists(t.file)) continue;
    if (!readAtStart(t)) {
      if (!reportToRemove(space, t)) continue;
      space.markRebuilt(t.file);  // removed without waiting for the disk
      if (Status removed = space.remove(t.file); !removed) return removed.error();
      continue;
    }
    if (!damaged(space, t.file)) continue;
    // The file as it is named in the folder ("eow.db" stands for EOW.DB).
    const std::string file = space.pathOf(t.file)->filename().string();
    const std::string kept = damagedName(file);
    if (space.exists(kept)) {
      if (Status removed = space.remove(kept); !removed) return removed.error();
    }
    if (Status renamed = space.rename(file, kept); !renamed) return renamed.error();
    setAside.push_back(file);
  }
  return setAside;
}

std::string rebuiltNotice(const std::vector<std::string>& files) {
  std::string names;
  for (std::size_t i = 0; i < files.size(); ++i)
    names += (i == 0 ? "" : i + 1 == files.size() ? " and " : ", ") + files[i];
  return names + (files.size() == 1 ? " was damaged and has" : " were damaged and have") +
         " been rebuilt";
}

}  // namespace almanor::tables
