/*
 * Builds, edits and dumps table records by field name. Trouble is reported as a failure of the
 * running test: record() and recordsByUid() then hand back an empty value where they cannot go on,
 * while updateFirst() stops at the failed step, so the record is written back only after every
 * field was set.
 */
#include "tests/support/records.h"

#include <gtest/gtest.h>

#include <string>

#include "host/core/date_text.h"
#include "host/table/table.h"
#include "planner/tables/identity.h"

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
  // A failed ASSERT returns from this function only; the caller carries on.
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

RecordsByUid recordsByUid(const std::filesystem::path& folder, std::string_view file,
                          bool everything) {
  table::TableSpace space(folder);
  auto t = space.open(file);
  EXPECT_TRUE(t) << file;
  // EXPECT does not leave the function, so this return keeps a failed open from being
  // dereferenced.
  if (!t) return {};
  const table::TableDef& def = (*t)->definition();
  RecordsByUid records;
  EXPECT_TRUE((*t)->forEach([&](table::RecordId, const table::Record& record) {
    std::map<std::string, std::string> fields;
    for (std::size_t i = 0; i < record.size(); ++i) {
      const std::string& name = def.fields[i].name;
      if (!everything && (name == "TaskNo" || name == tables::kModifiedField)) continue;
      fields[name] = record[i].toText();
    }
    // The key is read before the assignment empties `fields`; of two records with one UID the
    // later stays.
    records[fields.at(std::string(tables::kUidField))] = std::move(fields);
    return Status();
  }));
  return records;
}

Date isoDate(std::string_view text) {
  auto day = dateVal(text, Date());
  EXPECT_TRUE(day) << text << " is no date";
  return day.valueOr(Date());
}

}  // namespace almanor::testing
