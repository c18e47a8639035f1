// Queries by example as the report preparation runs them.

#include "host/table/qbe.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "host/table/table.h"
#include "host/table/table_space.h"
#include "planner/tables/system_tables.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"

namespace almanor::table {
namespace {

// The fixture fills CHORE.DB and CARD.DB in a temporary folder, and the tests run queries over
// them that write an answer table in the same folder. run() asks for the fields the answer table's
// own definition lists, while tests that want other fields call executeQBE directly. answer() then
// reads one column back in table order, so each comparison checks which rows were chosen and also
// how they were sorted. No handle on an answer table may stay open when the next query writes to
// it, because that query is refused.
Value day(unsigned d) {
  return Value::date(*Date::fromYmd(1994, 8, d));
}

std::vector<std::string> fieldNames(const TableDef& def) {
  std::vector<std::string> out;
  for (const FieldDef& f : def.fields) out.push_back(f.name);
  return out;
}

class QueryByExample : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* file : {"CHORE.DB", "CARD.DB"}) {
      ASSERT_TRUE(space.create(file, tables::definitionOf(file)));
    }
    auto chore = *space.open("CHORE.DB");
    // Insertion order differs from the order expected in the answers. The open rows go in as B, A,
    // A, and the finished ones as day 10, 12, 11, so an answer that merely copied the rows as they
    // were entered would fail.
    const std::tuple<Value, const char*, Value, double, const char*, Value> todos[] = {
        {Value(), "B", day(1), 1, "open b", Value()},
        {Value(), "A", day(3), 2, "started a", day(4)},
        {Value(), "A", day(2), 3, "open a", Value()},
        {day(10), "___ ", day(1), 4, "done early", day(2)},
        {day(12), "___ ", day(1), 5, "done late", Value()},
        {day(11), "___ ", day(1), 6, "done mid", Value()},
    };
    for (const auto& [finished, rank, created, task, name, started] : todos) {
      const Record r = almanor::testing::record("CHORE.DB", {{"Finished", finished},
                                                             {"Rank", Value::alpha(rank)},
                                                             {"Created", created},
                                                             {"TaskNo", Value::number(task)},
                                                             {"Name", Value::alpha(name)},
                                                             {"Started", started}});
      ASSERT_TRUE(chore->insert(r).ok());
    }
    auto card = *space.open("CARD.DB");
    // The empty Firm of amy and al has to count as blank in the conditions. These two also share
    // Last, so they become equal rows once Alias is left out.
    for (const auto& [alias, last, firm] : {std::tuple{"zed", "Zed", "Zed Ltd"},
                                            {"amy", "Ames", ""},
                                            {"bob", "Barr", "Barr & Co"},
                                            {"al", "Ames", ""}}) {
      ASSERT_TRUE(card->insert(almanor::testing::record("CARD.DB", {{"Alias", Value::alpha(alias)},
                                                                    {"Last", Value::alpha(last)},
                                                                    {"Firm", Value::alpha(firm)}}))
                      .ok());
    }
  }

  // Walks the table with first() and next(), so the result has the table's own order. The file and
  // the field must exist, since neither lookup is checked. The handle is released on return, which
  // leaves the table free for the next query.
  std::vector<std::string> answer(const char* file, const char* field) {
    auto t = *space.open(file);
    const std::size_t i = *t->definition().fieldIndex(field);
    std::vector<std::string> out;
    for (auto id = t->first(); id; id = t->next(*id)) out.push_back((*t->read(*id))[i].toText());
    return out;
  }

  Status run(const char* table, const std::vector<QueryCondition>& conditions,
             const char* answerFile) {
    // The fields of the answer table, as the report tables take them.
    return executeQBE(space, {table, fieldNames(tables::definitionOf(answerFile)), conditions},
                      answerFile);
  }

  // The folder must be declared before the space, which takes its path on construction.
  // Destruction runs in reverse, so the space is gone before the folder.
  testing::TempFolder dir;
  TableSpace space{dir.path()};
};

using Kind = QueryCondition::Kind;

TEST_F(QueryByExample, ToDoCases) {
  ASSERT_TRUE(run("CHORE.DB", {{"Finished", Kind::Blank}}, "CHOREREP.DB"));
  // Rank decides first, then Created: both A rows precede B, and day 2 comes before day 3. By
  // TaskNo the same rows would read 1, 2, 3, which is the opposite order.
  EXPECT_EQ(answer("CHOREREP.DB", "Name"),
            (std::vector<std::string>{"open a", "started a", "open b"}));
  auto def = *space.definition("CHOREREP.DB");
  EXPECT_EQ(def.fields, tables::definitionOf("CHOREREP.DB").fields);
  // The answer takes over the field definitions but has no key, so its row order is the one the
  // query wrote.
  EXPECT_FALSE(def.keyed());

  // Both conditions must hold. "done early" has a Started date too, but its Finished date rules it
  // out.
  ASSERT_TRUE(
      run("CHORE.DB", {{"Finished", Kind::Blank}, {"Started", Kind::NotBlank}}, "CHOREREP.DB"));
  EXPECT_EQ(answer("CHOREREP.DB", "Name"), std::vector<std::string>{"started a"});

  ASSERT_TRUE(run("CHORE.DB", {{"Finished", Kind::NotBlank}}, "CHOREREP.DB"));
  EXPECT_EQ(answer("CHOREREP.DB", "Name"),
            (std::vector<std::string>{"done early", "done mid", "done late"}));
}

TEST_F(QueryByExample, CardCasesAndDistinctRows) {
  ASSERT_TRUE(run("CARD.DB", {{"Firm", Kind::NotBlank}}, "CARDREP.DB"));
  EXPECT_EQ(answer("CARDREP.DB", "Alias"), (std::vector<std::string>{"bob", "zed"}));
  ASSERT_TRUE(run("CARD.DB", {{"Firm", Kind::Blank}}, "CARDREP.DB"));
  EXPECT_EQ(answer("CARDREP.DB", "Alias"), (std::vector<std::string>{"al", "amy"}));

  // Fewer marked fields: equal rows come out once, ordered left to right.
  ASSERT_TRUE(executeQBE(space, {"CARD.DB", {"Firm", "Last"}, {}}, "ANSWER.DB"));
  // The four cards give three rows: the two with a blank Firm and the name Ames merge, and blank
  // sorts ahead of "Barr & Co" and "Zed Ltd".
  EXPECT_EQ(answer("ANSWER.DB", "Last"), (std::vector<std::string>{"Ames", "Barr", "Zed"}));
  EXPECT_EQ(fieldNames(*space.definition("ANSWER.DB")), (std::vector<std::string>{"Firm", "Last"}));

  EXPECT_FALSE(executeQBE(space, {"CARD.DB", {"Nope"}, {}}, "ANSWER.DB"));
  // This handle has to live through the next call, as it is what makes the query fail.
  auto held = space.open("ANSWER.DB");
  EXPECT_FALSE(executeQBE(space, {"CARD.DB", {"Last"}, {}}, "ANSWER.DB"));  // open: refused
}

// An answer of the fields the table has already is written into its file,
// not into a new one; an answer of other fields makes a new file.
TEST_F(QueryByExample, AnAnswerOfTheSameFieldsIsWrittenIntoTheTableAsItStands) {
  ASSERT_TRUE(run("CARD.DB", {{"Firm", Kind::NotBlank}}, "CARDREP.DB"));
  const std::filesystem::path file = dir.path() / "CARDREP.DB";
  // A second name for the same file brings its link count to 2. Writing into the file keeps that
  // count, whereas putting a new file at the path would leave the old one reachable only as "link"
  // and show a count of 1.
  std::filesystem::create_hard_link(file, dir.path() / "link");
  const auto links = [&] {
    struct stat status {};
    // A failed stat gives 0, which matches neither expected count.
    return ::stat(file.c_str(), &status) == 0 ? status.st_nlink : 0;
  };
  ASSERT_TRUE(run("CARD.DB", {{"Firm", Kind::Blank}}, "CARDREP.DB"));
  EXPECT_EQ(answer("CARDREP.DB", "Alias"), (std::vector<std::string>{"al", "amy"}));
  EXPECT_EQ(links(), 2u) << "the same file";
  // Last alone differs from the field list CARDREP.DB has so far, so this answer cannot go into
  // the existing file.
  ASSERT_TRUE(executeQBE(space, {"CARD.DB", {"Last"}, {}}, "CARDREP.DB"));
  EXPECT_EQ(answer("CARDREP.DB", "Last"), (std::vector<std::string>{"Ames", "Barr", "Zed"}));
  EXPECT_EQ(links(), 1u) << "a new file";
}

}  // namespace
}  // namespace almanor::table
