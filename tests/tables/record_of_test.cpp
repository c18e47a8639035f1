// Records of the system's tables built by field name.

#include "planner/tables/record_of.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/core/date.h"
#include "planner/tables/system_tables.h"
#include "tests/support/records.h"

namespace almanor::tables {
namespace {

// Each field of a DIARY.DB record, in the definition's order, holds the
// value named for it, or nothing.
void expectDiaryRecord(const table::Record& record, const std::map<std::string, Value>& named) {
  const std::vector<table::FieldDef>& fields = definitionOf("DIARY.DB").fields;
  ASSERT_EQ(record.size(), fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const auto value = named.find(fields[i].name);
    EXPECT_EQ(record[i], value == named.end() ? Value() : value->second) << fields[i].name;
  }
}

TEST(RecordOf, PutsEachValueInTheFieldItNames) {
  const Value day = Value::date(*Date::fromYmd(1994, 8, 16));
  // Out of field order and in any case; the fields not named stay blank.
  auto record = recordOf(
      "DIARY.DB", {{"taskno", Value::number(5)}, {"Date", day}, {"NAME", Value::alpha("Dentist")}});
  ASSERT_TRUE(record) << record.error().message;
  expectDiaryRecord(
      *record, {{"Date", day}, {"Name", Value::alpha("Dentist")}, {"TaskNo", Value::number(5)}});

  ASSERT_TRUE(setFields("DIARY.DB", *record, {{"Rank", Value::alpha("1")}, {"Name", Value()}}));
  expectDiaryRecord(*record,
                    {{"Date", day}, {"Rank", Value::alpha("1")}, {"TaskNo", Value::number(5)}});
}

TEST(RecordOf, AnUnknownNameIsAnErrorThatNamesIt) {
  struct Case {
    const char* file;
    const char* field;
    const char* message;
  };
  const Case cases[] = {
      {"DIARY.DB", "Nmae", "The table DIARY.DB has no field Nmae"},
      {"VAR.DB", "TaskNo", "The table VAR.DB has no field TaskNo"},
      {"DAIRY.DB", "Name", "There is no table DAIRY.DB among the system's tables"},
  };
  for (const Case& c : cases) {
    auto record = recordOf(c.file, {{c.field, Value::alpha("x")}});
    ASSERT_FALSE(record) << c.file << " " << c.field;
    EXPECT_EQ(record.error().message, c.message);
  }
  // A record set by name keeps every value when one name is wrong.
  table::Record card = *recordOf("CARD.DB", {{"Alias", Value::alpha("Adams")}});
  const table::Record before = card;
  EXPECT_FALSE(setFields("CARD.DB", card, {{"Firm", Value::alpha("Acme")}, {"Company", Value()}}));
  EXPECT_EQ(card, before);
  // So does a record of another table's length.
  table::Record shorter(3);
  const Status refused = setFields("CARD.DB", shorter, {{"Alias", Value::alpha("Adams")}});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "A record of CARD.DB has " +
                                         std::to_string(definitionOf("CARD.DB").fields.size()) +
                                         " fields, not 3");
  EXPECT_EQ(shorter, table::Record(3));
}

TEST(RecordOf, AFixtureNamingAnUnknownFieldFailsItsTest) {
  EXPECT_NONFATAL_FAILURE(
      EXPECT_TRUE(testing::record("CARD.DB", {{"Alais", Value::alpha("Adams")}}).empty()),
      "The table CARD.DB has no field Alais");
}

}  // namespace
}  // namespace almanor::tables
