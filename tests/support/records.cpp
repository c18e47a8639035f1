#include "tests/support/records.h"

#include <gtest/gtest.h>

#include <string>

#include "host/core/date_text.h"
#include "host/table/table.h"

namespace almanor::testing {

table::Record record(std::string_view file, tables::FieldValues values) {
  auto made = tables::recordOf(file, values);
  if (!made) {
    ADD_FAILURE() << made.error().message;
    return {};
  }
  return std::move(*made);
}

void updateFirst(table::TableSpace& space, std::string_view file, tables::FieldValues values) {
  auto table = space.open(file);
  ASSERT_TRUE(table) << table.error().message;
  const auto id = (*table)->first();
  ASSERT_TRUE(id) << file << " holds no record";
  auto first = (*table)->read(*id);
  ASSERT_TRUE(first) << first.error().message;
  Status set = tables::setFields(file, *first, values);
  ASSERT_TRUE(set) << set.error().message;
  Status written = (*table)->update(*id, *first);
  ASSERT_TRUE(written) << written.error().message;
}

Date isoDate(std::string_view text) {
  auto day = dateVal(text, Date());
  EXPECT_TRUE(day) << text << " is no date";
  return day.valueOr(Date());
}

}  // namespace almanor::testing
