#include "planner/tables/damaged_tables.h"

#include "host/table/table.h"
#include "planner/tables/system_tables.h"

namespace almanor::tables {
namespace {

bool damaged(table::TableSpace& space, std::string_view file) {
  auto opened = space.open(file);
  return !opened || !(*opened)->quickCheck();
}

}  // namespace

std::string damagedName(const std::string& file) {
  return file + ".damaged";
}

Result<std::vector<std::string>> setAsideDamagedTables(table::TableSpace& space) {
  std::vector<std::string> setAside;
  for (const SystemTable& t : systemTables()) {
    if (!t.rebuilt || !space.exists(t.file) || !damaged(space, t.file)) continue;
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
