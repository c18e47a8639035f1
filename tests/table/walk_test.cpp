// Steps through a table keep one statement open between them; whatever is
// written in between, each step and each read answer what a fresh walk of
// the table as it now stands would. And finding by a field gives the first
// record in table order, through the field's index or a pass alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "host/table/table.h"
#include "host/table/table_space.h"
#include "planner/tables/system_tables.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"

namespace almanor::table {
namespace {

// The table's records in order, read in one pass apart from any step.
std::vector<std::pair<RecordId, Record>> inOrder(const Table& table) {
  std::vector<std::pair<RecordId, Record>> all;
  EXPECT_TRUE(table.forEach([&](RecordId id, const Record& r) {
    all.emplace_back(id, r);
    return Status();
  }));
  return all;
}

// The record after (or before) `id` in `order`; nothing at the end.
std::optional<RecordId> beside(const std::vector<std::pair<RecordId, Record>>& order, RecordId id,
                               bool forward) {
  auto at = std::find_if(order.begin(), order.end(), [&](const auto& r) { return r.first == id; });
  if (at == order.end()) return std::nullopt;
  if (forward)
    return std::next(at) == order.end() ? std::nullopt : std::optional(std::next(at)->first);
  return at == order.begin() ? std::nullopt : std::optional(std::prev(at)->first);
}

Record appointment(unsigned day, const char* rank, std::string name, double task) {
  return almanor::testing::record("DIARY.DB", {{"Date", Value::date(*Date::fromYmd(1994, 8, day))},
                                               {"Rank", Value::alpha(rank)},
                                               {"Name", Value::alpha(std::move(name))},
                                               {"TaskNo", Value::number(task)}});
}

class Walks : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tables::setUpDataDirectory(space)); }
  testing::TempFolder dir;
  TableSpace space{dir.path()};
};

// Walks forward and back through a keyed and an unkeyed table while another
// view inserts before and after the current record, deletes the next one
// and moves records by changing their keys, between every two steps.
TEST_F(Walks, AStepAfterAWriteIsTheStepOfAFreshWalk) {
  std::mt19937 random(7);
  for (const char* file : {"DIARY.DB", "MON.DB"}) {
    auto table = *space.open(file);
    const bool keyed = table->definition().keyed();
    auto record = [&](unsigned n) {
      return keyed ? appointment(1 + n % 28, n % 3 == 0 ? "a" : "A",
                                 "Task " + std::to_string(n % 7), n)
                   : Record{Value::number(n), Value::alpha("Task " + std::to_string(n))};
    };
    unsigned serial = 0;
    for (; serial < 40; ++serial) ASSERT_TRUE(table->insert(record(serial)));
    std::optional<RecordId> at = table->first();
    bool forward = true;
    for (int step = 0; step < 400 && at; ++step) {
      const auto order = inOrder(*table);
      const std::optional<RecordId> neighbour = beside(order, *at, forward);
      switch (random() % 6) {
        case 0:  // a new record, placed by its key or right after this one
          ASSERT_TRUE(table->insert(record(serial++), keyed ? std::nullopt : std::optional(*at)));
          break;
        case 1:  // a new record of an unkeyed table just before this one
          if (auto before = beside(order, *at, false); !keyed) {
            ASSERT_TRUE(table->insert(record(serial++), before.value_or(0)));
          }
          break;
        case 2:  // the next record goes
          if (neighbour && table->count() > 5) {
            ASSERT_TRUE(table->remove(*neighbour));
          }
          break;
        case 3:  // the next record moves elsewhere by its key
          if (neighbour && keyed) {
            Record moved = *table->read(*neighbour);
            ASSERT_TRUE(tables::setFields(
                "DIARY.DB", moved,
                {{"Date",
                  Value::date(*Date::fromYmd(1994, 8, 1 + static_cast<unsigned>(random() % 28)))},
                 {"Name", Value::alpha("Moved " + std::to_string(serial++))}}));
            ASSERT_TRUE(table->update(*neighbour, moved));
          }
          break;
        default:  // no write
          break;
      }
      if (random() % 9 == 0) forward = !forward;
      const auto now = inOrder(*table);
      const std::optional<RecordId> expected = beside(now, *at, forward);
      const std::optional<RecordId> stepped = forward ? table->next(*at) : table->prior(*at);
      ASSERT_EQ(stepped, expected) << file << " step " << step;
      if (!stepped) {
        forward = !forward;
        continue;
      }
      auto stored =
          std::find_if(now.begin(), now.end(), [&](const auto& r) { return r.first == *stepped; });
      ASSERT_EQ(*table->read(*stepped), stored->second) << file << " step " << step;
      at = stepped;
    }
  }
}

// find answers the first record in table order after `after` whose field
// equals the value, as a pass would: on TaskNo (an index of its own), on a
// date without one, for blank values, for a value no record holds.
TEST_F(Walks, FindGivesTheFirstMatchInTableOrder) {
  auto diary = *space.open("DIARY.DB");
  std::vector<Record> records;
  for (unsigned n = 0; n < 60; ++n) {
    Record r =
        appointment(1 + (n * 7) % 20, n % 2 == 0 ? "B" : "A", "Task " + std::to_string(n), n % 9);
    if (n % 4 != 0) {
      ASSERT_TRUE(tables::setFields(
          "DIARY.DB", r, {{"Created", Value::date(*Date::fromYmd(1994, 7, 1 + n % 5))}}));
    }
    records.push_back(std::move(r));
  }
  ASSERT_TRUE(diary->insertAll(records));
  const auto order = inOrder(*diary);
  const std::size_t taskNo = 3, created = 4;
  struct Case {
    std::size_t field;
    Value value;
  };
  const Case cases[] = {
      {taskNo, Value::number(4)},
      {taskNo, Value::number(0)},
      {taskNo, Value::number(-0.0)},
      {taskNo, Value::shortInt(8)},
      {taskNo, Value::number(100)},
      {created, Value()},
      {created, Value::date(*Date::fromYmd(1994, 7, 3))},
      {2, Value::alpha("Task 17")},
  };
  for (const Case& c : cases) {
    std::vector<std::optional<RecordId>> afters = {std::nullopt};
    for (const auto& [id, r] : order) afters.emplace_back(id);
    for (const std::optional<RecordId>& after : afters) {
      std::optional<RecordId> expected;
      bool past = !after;
      for (const auto& [id, r] : order) {
        if (past && r[c.field] == c.value) {
          expected = id;
          break;
        }
        past = past || id == *after;
      }
      EXPECT_EQ(diary->find(c.field, c.value, after), expected)
          << c.field << " " << c.value.toText();
    }
  }
}

}  // namespace
}  // namespace almanor::table
