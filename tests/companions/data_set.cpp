#include "tests/companions/data_set.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "planner/tables/system_tables.h"
#include "host/core/date_text.h"
#include "host/table/table.h"

namespace almanor::companions {
namespace {

Value day(const char* iso) { return Value::date(dateVal(iso, Date()).value()); }

// The tables are open only while they are filled.
void seedTables(table::TableSpace& space) {
  // DIARY.DB: Date, Rank, Name, TaskNo, Created, Desc, Notes.
  auto diary = space.open("DIARY.DB");
  ASSERT_TRUE(diary);
  ASSERT_TRUE((*diary)->insertAll({
      {day("1994-08-16"), Value(), Value::alpha("Dentist"), Value::number(5), Value(), Value(),
       Value()},
      {day("1994-08-16"), Value(), Value::alpha("Lunch"), Value::number(6), Value(), Value(),
       Value()},
      {day("1994-08-18"), Value::alpha("1"), Value::alpha("Meeting"), Value::number(3),
       day("1994-08-01"), Value(), Value()},
  }));
  // CHORE.DB: Finished, Rank, Created, TaskNo, Name, Desc, Notes, Started.
  auto chore = space.open("CHORE.DB");
  ASSERT_TRUE(chore);
  ASSERT_TRUE((*chore)->insertAll({
      {Value(), Value::alpha("1"), day("1994-08-01"), Value::number(20), Value::alpha("Buy stamps"),
       Value(), Value(), Value()},
      {Value(), Value::alpha("2"), day("1994-08-01"), Value::number(21), Value::alpha("Call Bob"),
       Value(), Value(), Value()},
  }));
  auto var = space.open("VAR.DB");
  ASSERT_TRUE(var);
  const auto id = (*var)->first();
  ASSERT_TRUE(id);
  table::Record record = (*var)->read(*id).value();
  record[5] = Value::number(30);  // LastTaskNo
  ASSERT_TRUE((*var)->update(*id, record));
}

}  // namespace

void seedDataSet(table::TableSpace& space, const std::vector<std::string_view>& removed) {
  ASSERT_TRUE(tables::setUpDataDirectory(space));
  seedTables(space);
  for (std::string_view file : removed) ASSERT_TRUE(space.remove(file)) << file;
}

ScratchDirectory::ScratchDirectory(std::string_view name)
    : path_(std::filesystem::temp_directory_path() /
            ("companion-" + std::to_string(::getpid()) + "-" + std::string(name))) {
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchDirectory::~ScratchDirectory() { std::filesystem::remove_all(path_); }

}  // namespace almanor::companions
