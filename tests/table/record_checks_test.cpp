// What every write of a record is checked for, whoever writes it: the
// fields that identify a record are never blank, and text is UTF-8. A file
// written before fields could be required still opens and takes the marks.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "host/table/table.h"
#include "host/table/table_space.h"
#include "host/table/tcursor.h"
#include "planner/tables/system_tables.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"
#include "tests/table/format1_fixture.h"

namespace almanor::table {
namespace {

namespace fs = std::filesystem;

Value day(unsigned d) {
  return Value::date(*Date::fromYmd(1994, 8, d));
}

Record diary(Value date, Value rank, Value taskNo) {
  return almanor::testing::record("DIARY.DB", {{"Date", std::move(date)},
                                               {"Rank", std::move(rank)},
                                               {"Name", Value::alpha("Dentist")},
                                               {"TaskNo", std::move(taskNo)}});
}

Record chore(Value finished, Value created, Value taskNo) {
  return almanor::testing::record("CHORE.DB", {{"Finished", std::move(finished)},
                                               {"Created", std::move(created)},
                                               {"TaskNo", std::move(taskNo)}});
}

Record card(Value alias) {
  return almanor::testing::record("CARD.DB",
                                  {{"Alias", std::move(alias)}, {"Last", Value::alpha("Smith")}});
}

class RecordChecks : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tables::setUpDataDirectory(space)); }
  std::shared_ptr<Table> open(const char* file) { return *space.open(file); }

  almanor::testing::TempFolder dir;
  TableSpace space{dir.path()};
};

TEST_F(RecordChecks, ABlankIdentifyingFieldIsRefusedOnEveryWrite) {
  struct Case {
    const char* file;
    Record record;
    const char* missing;  // nullptr: the record is stored
  };
  const std::vector<Case> cases = {
      {"DIARY.DB", diary(Value(), Value(), Value::number(1)), "Date"},
      {"DIARY.DB", diary(day(16), Value(), Value()), "TaskNo"},
      {"DIARY.DB", diary(day(16), Value(), Value::number(2)), nullptr},  // a blank Rank
      {"CHORE.DB", chore(Value(), Value(), Value()), "TaskNo"},
      {"CHORE.DB", chore(Value(), Value(), Value::number(3)), nullptr},  // open, Created blank
      {"CARD.DB", card(Value()), "Alias"},
      {"CARD.DB", card(Value::alpha("Smith")), nullptr},
  };
  for (const Case& c : cases) {
    auto t = open(c.file);
    const auto before = t->count();
    auto inserted = t->insert(c.record);
    if (!c.missing) {
      EXPECT_TRUE(inserted) << c.file;
      continue;
    }
    ASSERT_FALSE(inserted) << c.file << " " << c.missing;
    EXPECT_EQ(inserted.error().message,
              std::string("A record of ") + c.file + " needs a value in field " + c.missing);
    EXPECT_EQ(t->count(), before);
    EXPECT_FALSE(t->insertAll({c.record}));
  }
  // An update that blanks the key is refused; the record keeps its value.
  auto cards = open("CARD.DB");
  const RecordId smith = *cards->first();
  EXPECT_FALSE(cards->update(smith, card(Value())));
  EXPECT_EQ((*cards->read(smith))[0], Value::alpha("Smith"));
  // So is a cursor's write.
  TCursor cursor;
  ASSERT_TRUE(cursor.open(space, "CARD.DB"));
  ASSERT_TRUE(cursor.edit());
  ASSERT_TRUE(cursor.setField("Alias", Value()));
  EXPECT_FALSE(cursor.endEdit());
  EXPECT_EQ((*cards->read(smith))[0], Value::alpha("Smith"));
}

TEST_F(RecordChecks, TextThatIsNotUtf8IsNeverStored) {
  auto cards = open("CARD.DB");
  for (const char* bad : {"Sm\xFFth", "\xC3\x28", "\xED\xA0\x80", "\xF4\x90\x80\x80", "caf\xC3"}) {
    Record r = card(Value::alpha("Jones"));
    ASSERT_TRUE(tables::setFields("CARD.DB", r, {{"Last", Value::alpha(bad)}}));
    auto inserted = cards->insert(r);
    ASSERT_FALSE(inserted) << bad;
    EXPECT_EQ(inserted.error().message, "The text for field Last is not valid UTF-8");
    Record memo = card(Value::alpha("Jones"));
    ASSERT_TRUE(tables::setFields("CARD.DB", memo,
                                  {{"Notes", Value::memo(std::string("<p>") + bad + "</p>")}}));
    EXPECT_FALSE(cards->insert(memo)) << bad;
  }
  EXPECT_EQ(cards->count(), 0);
  // Characters, not bytes: 20 of them fit the Alias.
  EXPECT_TRUE(cards->insert(card(Value::alpha("Zahnärztin Müller AG"))));
  EXPECT_FALSE(cards->insert(card(Value::alpha("Zahnärztin Müller AGs"))));
}

// Dates are written with four-digit years: a day outside the years 1 to 9999
// is refused, so that no file holds a date it cannot read back.
TEST_F(RecordChecks, ADateNoTableCanHoldIsNeverStored) {
  auto diaryTable = open("DIARY.DB");
  const Date sunday10000 = weekEnding(kLastDate);
  auto inserted = diaryTable->insert(diary(Value::date(sunday10000), Value(), Value::number(1)));
  ASSERT_FALSE(inserted);
  EXPECT_EQ(inserted.error().message, "The date for field Date lies outside the years 1 to 9999");
  EXPECT_TRUE(diaryTable->insert(diary(Value::date(kLastDate), Value(), Value::number(2))));
  auto var = open("VAR.DB");
  Record settings = *var->read(*var->first());
  ASSERT_TRUE(
      tables::setFields("VAR.DB", settings, {{"WeekEndingDate", Value::date(sunday10000)}}));
  EXPECT_FALSE(var->update(*var->first(), settings));
  EXPECT_EQ(storableWeekEnding(kLastDate), std::nullopt);
  EXPECT_EQ(storableWeekEnding(kLastDate - 6), kLastDate - 5);
}

// A table file written before fields could be required: the first format,
// with no column for the marks. It opens as it is, with no field required,
// and the set-up of the data folder adds the marks.
TEST_F(RecordChecks, AnOlderFileOpensAndTakesTheMarks) {
  const auto path = dir.path() / "CARD.DB";
  fs::copy_file(testing::kFormat1Folder / "CARD.DB", path, fs::copy_options::overwrite_existing);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "ALTER TABLE almanor_fields DROP COLUMN required", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  {
    auto old = space.open("CARD.DB");
    ASSERT_TRUE(old) << old.error().message;
    EXPECT_FALSE((*old)->definition().fields[0].required);
    Record blank = card(Value());  // as an older program stored it
    blank.resize((*old)->definition().fields.size());
    EXPECT_TRUE((*old)->insert(blank));
  }
  ASSERT_TRUE(tables::setUpDataDirectory(space));
  auto cards = open("CARD.DB");
  EXPECT_TRUE(cards->definition() == tables::definitionOf("CARD.DB"));
  EXPECT_EQ(cards->count(), 4);
  EXPECT_FALSE(cards->insert(card(Value())));
  EXPECT_TRUE(cards->insert(card(Value::alpha("Adams"))));
}

}  // namespace
}  // namespace almanor::table
