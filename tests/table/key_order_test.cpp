// Keyed tables: order by key with blanks first, key violations, field sizes,
// and records moving when their key changes.

#include <gtest/gtest.h>

#include <random>

#include "host/table/order_key.h"
#include "host/table/table.h"
#include "host/table/tcursor.h"
#include "planner/tables/system_tables.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"

namespace almanor::table {
namespace {

Value day(unsigned d) {
  return Value::date(*Date::fromYmd(1994, 8, d));
}

// Creates three empty tables with the planner's own definitions, so the tests check the real keys.
// The tests insert out of order and read one field back through column to see the order the table
// gives.
class KeyedTable : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* file : {"DIARY.DB", "CHORE.DB", "CARD.DB"}) {
      ASSERT_TRUE(space.create(file, tables::definitionOf(file)));
    }
  }
  std::shared_ptr<Table> open(const char* file) { return *space.open(file); }

  // One field of every record, in table order.
  std::vector<std::string> column(const char* file, const char* field) {
    auto t = open(file);
    const std::size_t i = *t->definition().fieldIndex(field);
    std::vector<std::string> out;
    // first and next give nothing at the end of the table, which ends the walk.
    for (auto id = t->first(); id; id = t->next(*id)) out.push_back((*t->read(*id))[i].toText());
    return out;
  }

  testing::TempFolder dir;
  TableSpace space{dir.path()};
};

TEST_F(KeyedTable, AppointmentsByDateRankNameTaskNo) {
  auto t = open("DIARY.DB");
  auto add = [&](unsigned d, const char* rank, const char* name, double task) {
    Record r{day(d),
             Value::alpha(rank),
             Value::alpha(name),
             Value::number(task),
             Value(),
             Value(),
             Value(),
             Value(),
             Value()};
    ASSERT_TRUE(t->insert(r).ok()) << name;
  };
  add(17, "A", "late", 1);
  add(16, "B", "zeta", 2);
  add(16, "B", "alpha", 4);
  add(16, "B", "alpha", 3);
  add(16, "", "no rank", 5);
  add(16, "a", "lower a", 6);
  // The 16th comes before the 17th whatever the rank. Within it the blank rank leads (5), then "a"
  // before "B" regardless of case (6), then the name, and between the two "alpha" entries the task
  // number decides: 3 before 4.
  EXPECT_EQ(column("DIARY.DB", "TaskNo"), (std::vector<std::string>{"5", "6", "3", "4", "2", "1"}));
}

TEST_F(KeyedTable, OpenToDosBeforeFinishedOnes) {
  auto t = open("CHORE.DB");
  auto add = [&](Value finished, const char* rank, unsigned created, double task) {
    ASSERT_TRUE(t->insert(almanor::testing::record("CHORE.DB", {{"Finished", finished},
                                                                {"Rank", Value::alpha(rank)},
                                                                {"Created", day(created)},
                                                                {"TaskNo", Value::number(task)}}))
                    .ok());
  };
  add(day(20), "", 1, 1);
  add(Value(), "Z", 3, 2);
  add(day(19), "___ ", 2, 3);
  add(Value(), "A", 5, 4);
  add(Value(), "A", 4, 5);
  // The key runs Finished, Rank, Created, TaskNo. A blank date sorts first, so the open items
  // lead: 5 and 4 share rank A and are ordered by creation day, then 2 with rank Z. The finished
  // ones follow by date, 3 on the 19th and 1 on the 20th, before their ranks are looked at.
  EXPECT_EQ(column("CHORE.DB", "TaskNo"), (std::vector<std::string>{"5", "4", "2", "3", "1"}));
}

TEST_F(KeyedTable, AliasesCollateWithoutCaseButStayDistinct) {
  auto t = open("CARD.DB");
  for (const char* alias : {"baker", "adams", "Adams", "Ada", "ADAMS", "Zed", "able"}) {
    ASSERT_TRUE(
        t->insert(almanor::testing::record("CARD.DB", {{"Alias", Value::alpha(alias)}})).ok())
        << alias;
  }
  // Letters are compared without case first, and a prefix precedes longer texts: "Ada" comes
  // before the three spellings of "adams". Those tie, so their exact bytes decide, and capitals
  // have the lower ones: "ADAMS", "Adams", "adams".
  EXPECT_EQ(column("CARD.DB", "Alias"),
            (std::vector<std::string>{"able", "Ada", "ADAMS", "Adams", "adams", "baker", "Zed"}));
}

TEST_F(KeyedTable, KeyViolationChangesNothing) {
  auto t = open("CARD.DB");
  using almanor::testing::record;
  const Record first =
      record("CARD.DB", {{"Alias", Value::alpha("Smith")}, {"Last", Value::alpha("One")}});
  Record second =
      record("CARD.DB", {{"Alias", Value::alpha("Smith")}, {"Last", Value::alpha("Two")}});
  ASSERT_TRUE(t->insert(first).ok());
  // Both records have the alias "Smith", which is the whole key here; differing in Last does not
  // make them distinct.
  auto clash = t->insert(second);
  ASSERT_FALSE(clash.ok());
  EXPECT_NE(clash.error().message.find("Key violation"), std::string::npos);
  EXPECT_EQ(column("CARD.DB", "Last"), std::vector<std::string>{"One"});

  // A key change onto another record's key is refused too; the cursor keeps
  // the pending change so that the user can correct it.
  second = record("CARD.DB", {{"Alias", Value::alpha("Jones")}, {"Last", Value::alpha("Two")}});
  ASSERT_TRUE(t->insert(second).ok());
  TCursor c;
  ASSERT_TRUE(c.open(space, "card.db"));
  ASSERT_TRUE(c.edit());
  ASSERT_TRUE(c.setField("alias", Value::alpha("Smith")));  // Jones comes first
  EXPECT_FALSE(c.post());
  EXPECT_EQ(c.field("Alias")->toText(), "Smith");
  // The cursor shows its pending "Smith", while a read through the table still finds the stored
  // "Jones".
  EXPECT_EQ(column("CARD.DB", "Alias"), (std::vector<std::string>{"Jones", "Smith"}));
  ASSERT_TRUE(c.setField("Alias", Value::alpha("Taylor")));
  ASSERT_TRUE(c.endEdit());
  // Last shows which record was renamed: "Two" belonged to "Jones" and now stands behind "Smith"
  // as "Taylor".
  EXPECT_EQ(column("CARD.DB", "Last"), (std::vector<std::string>{"One", "Two"}));
}

TEST_F(KeyedTable, ChangedKeyMovesTheRecord) {
  TCursor c;
  ASSERT_TRUE(c.open(space, "DIARY.DB"));
  ASSERT_TRUE(c.edit());
  for (double task : {1, 2, 3}) {
    // Starting another record writes the pending one, so tasks 1 and 2 are stored on the way
    // round; the third is written by the move to the first record after the loop.
    ASSERT_TRUE(c.insertAfterRecord());
    ASSERT_TRUE(c.setField("Date", day(10 + static_cast<unsigned>(task))));
    ASSERT_TRUE(c.setField("TaskNo", Value::number(task)));
  }
  ASSERT_TRUE(c.home());
  ASSERT_TRUE(c.setField("Date", day(30)));
  ASSERT_TRUE(c.post());  // the cursor follows the record to its new place
  EXPECT_EQ(c.field("TaskNo")->toText(), "1");
  // Moved from the 11th to the 30th, the record passes those of the 12th and 13th and becomes the
  // third and last, so there is no next record.
  EXPECT_EQ(c.recNo(), 3);
  EXPECT_FALSE(c.nextRecord());
  EXPECT_TRUE(c.eot());
  EXPECT_EQ(column("DIARY.DB", "TaskNo"), (std::vector<std::string>{"2", "3", "1"}));
}

TEST_F(KeyedTable, ValuesThatDoNotFitAreRefused) {
  auto t = open("DIARY.DB");
  // Rank holds four characters, and this one has five. The whole record is refused, as the count
  // of 0 shows.
  Record r{day(1), Value::alpha("12345"), Value(), Value(), Value(), Value(), Value(), Value(),
           Value()};
  auto tooLong = t->insert(r);
  ASSERT_FALSE(tooLong.ok());
  EXPECT_NE(tooLong.error().message.find("too long"), std::string::npos);
  EXPECT_EQ(t->count(), 0);

  TCursor c;
  ASSERT_TRUE(c.open(space, "DIARY.DB"));
  ASSERT_TRUE(c.edit());
  ASSERT_TRUE(c.setField("Rank", Value::alpha("1234")));
  // Size is counted in characters, not bytes: these four letters take eight bytes in UTF-8.
  EXPECT_TRUE(c.setField("Rank", Value::alpha("äöüß")));  // four characters
  EXPECT_FALSE(c.setField("Rank", Value::alpha("12345")));
  EXPECT_FALSE(c.setField("Date", Value::alpha("08/16/94")));
  EXPECT_FALSE(c.setField("Nope", Value::alpha("x")));
  // The three refused changes left the last accepted value pending.
  EXPECT_EQ(c.field("Rank")->toText(), "äöüß");

  ASSERT_TRUE(space.create("VAR.DB", tables::definitionOf("VAR.DB")));
  TCursor var;
  ASSERT_TRUE(var.open(space, "VAR.DB"));
  ASSERT_TRUE(var.edit());
  // A number is accepted for a short field if it is whole and fits 16 bits, and it is kept as a
  // short. 40000 is above the limit of 32767, and 1.5 is not whole.
  EXPECT_TRUE(var.setField("Qty", Value::number(255)));
  EXPECT_FALSE(var.setField("Qty", Value::number(40000)));
  EXPECT_FALSE(var.setField("Qty", Value::number(1.5)));
  EXPECT_EQ(var.field("Qty")->shortInt(), 255);
}

// The encoded keys order as the values do, field by field: generated alpha
// texts that tie without regard to case, are prefixes of each other, hold
// non-ASCII letters or the bytes the encoding escapes, each followed by a
// second field, so that an encoding that leaks one field into the next
// shows.
TEST(KeyEncoding, EncodedOrderIsValueOrder) {
  // The zero byte needs an explicit length, since a string_view built from a plain literal would
  // stop before it.
  const std::string_view pieces[] = {"a",    "A",        "b",        "Z",
                                     "z",    " ",        "_",        "~",
                                     "\x7f", "\xc3\x84", "\xc3\xa4", std::string_view("\0", 1),
                                     "\x01", "\x02",     "\xff"};
  // The fixed seed generates the same keys on every run, so a failure can be repeated.
  std::mt19937 random(11);
  auto text = [&] {
    std::string out;
    for (auto n = random() % 6; n > 0; --n) out += pieces[random() % std::size(pieces)];
    return Value::alpha(out);
  };
  auto number = [&] {
    // -0.0 and 0 are both here to check that the encoding ranks the pair just as compare does.
    // About one number in five is blank.
    const double choices[] = {-1e300, -2.5, -0.0, 0, 1, 1.5, 1e300};
    return random() % 5 == 0 ? Value() : Value::number(choices[random() % std::size(choices)]);
  };
  std::vector<std::pair<Value, Value>> keys;
  for (int i = 0; i < 400; ++i) keys.emplace_back(text(), number());
  for (const auto& [a1, a2] : keys) {
    // The two encodings are joined without a separator, as in a key of several fields. The first
    // must therefore mark its own end, or the number's bytes would be compared with the remaining
    // letters of a longer text.
    const std::string ka = fieldKey(FieldType::Alpha, a1) + fieldKey(FieldType::Number, a2);
    // Comparing all 400 keys with one another covers both directions of a pair and each key with
    // itself, where the result must be equal.
    for (const auto& [b1, b2] : keys) {
      const std::string kb = fieldKey(FieldType::Alpha, b1) + fieldKey(FieldType::Number, b2);
      // The second field counts only if the first ones are exactly equal; "a" and "A" already
      // differ here.
      const std::strong_ordering byValue = a1 != b1 ? compare(a1, b1) : compare(a2, b2);
      ASSERT_EQ(ka <=> kb, byValue)
          << a1.toText() << " " << a2.toText() << " / " << b1.toText() << " " << b2.toText();
    }
  }
  // Dates from the first to the last storable day, shorts and logicals.
  const Value ordered[][4] = {
      {Value(), Value::date(kFirstDate), Value::date(kFirstDate + 1), Value::date(kLastDate)},
      {Value(), Value::shortInt(-32768), Value::shortInt(-1), Value::shortInt(32767)},
      {Value(), Value::logical(false), Value::logical(true), Value::logical(true)},
  };
  // Types match the rows above by position. The logical row repeats true to fill its four places,
  // so its last pair must come out equal.
  const FieldType types[] = {FieldType::Date, FieldType::Short, FieldType::Logical};
  for (std::size_t t = 0; t < std::size(types); ++t) {
    // Checking neighbours is enough: if each value sorts before or equal to the next, the whole
    // row is in order.
    for (std::size_t i = 0; i + 1 < 4; ++i) {
      EXPECT_EQ(fieldKey(types[t], ordered[t][i]) <=> fieldKey(types[t], ordered[t][i + 1]),
                compare(ordered[t][i], ordered[t][i + 1]));
    }
  }
}

}  // namespace
}  // namespace almanor::table
