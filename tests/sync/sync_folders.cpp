/*
 * Runs syncs on data folders and changes or reads their records on behalf of the sync tests.
 * Records are addressed by UID, which stays the same across folders while record ids belong to one
 * table. A checked sync goes through the plain run, then through the soundness check, and only
 * then hands out its summary. The reading helpers return sorted text, so folders can be compared
 * whatever order their records are stored in. Failures are reported to the running test, and
 * helpers that return a value then give back an empty one.
 */
#include "tests/sync/sync_folders.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "host/core/date_text.h"
#include "host/table/table.h"
#include "planner/sync/local_side.h"
#include "planner/sync/sync.h"
#include "planner/sync/sync_state.h"
#include "planner/tables/data_check.h"
#include "planner/tables/identity.h"
#include "planner/tables/task_counter.h"
#include "tests/support/records.h"

namespace almanor::testing {
namespace {

constexpr std::string_view kUserTables[] = {"DIARY.DB", "CHORE.DB", "CARD.DB"};

// The table and the record holding the UID; nothing (the test failing)
// when there is none.
struct Held {
  std::shared_ptr<table::Table> table;
  table::RecordId id = 0;
};
std::optional<Held> held(table::TableSpace& space, std::string_view file, std::string_view uid) {
  auto t = space.open(file);
  EXPECT_TRUE(t) << t.error().message;
  if (!t) return std::nullopt;
  // The index is taken unchecked, so `file` must name a table that has a UID field.
  const std::size_t field = *(*t)->definition().fieldIndex(tables::kUidField);
  const auto id = (*t)->find(field, Value::alpha(std::string(uid)));
  EXPECT_TRUE(id) << file << " holds no record " << uid;
  if (!id) return std::nullopt;
  return Held{std::move(*t), *id};
}

}  // namespace

Date syncToday() {
  return isoDate("2026-01-05");
}

Result<sync::Summary> trySync(table::TableSpace& space, FakeServer& server) {
  return sync::run(space, server.calendar, server.cards, syncToday());
}

// The folder is checked even after a failed run. Any note fails the test too, so a run expected to
// skip items has to use trySync instead.
sync::Summary syncOnce(table::TableSpace& space, FakeServer& server) {
  auto summary = trySync(space, server);
  EXPECT_TRUE(summary) << summary.error().message;
  expectSound(space);
  if (!summary) return {};
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(summary->notes.empty()) << summary->notes.front();
  return *summary;
}

// Runs the data check first, then looks up a record for each item state of both kinds. It adds a
// failure per finding and goes on, so one call can report several.
void expectSound(table::TableSpace& space, bool removalsPending) {
  for (const tables::Finding& finding : tables::checkDataFolder(space)) {
    ADD_FAILURE() << tables::describe(finding);
  }
  auto state = sync::SyncState::open(space);
  ASSERT_TRUE(state) << state.error().message;
  for (const sync::Kind kind : {sync::Kind::Calendar, sync::Kind::Cards}) {
    auto side = sync::LocalSide::open(space, kind);
    ASSERT_TRUE(side) << side.error().message;
    Status walked = state->forEach(kind, [&](const sync::ItemState& item) {
      auto local = side->find(item.uid);
      // A failed lookup is an error of its own, passed out through the walk and reported below; a
      // lookup that works but finds nothing is judged next.
      if (!local) return Status(local.error());
      // A missing record is excused only when removals are pending and the item is no occurrence
      // of a series. Removing an occurrence is never sent to the server, so no state may wait for
      // that.
      if (!*local && !(removalsPending && !item.occurrence)) {
        ADD_FAILURE() << "The sync keeps a state for " << item.uid << " (" << item.href
                      << "), which no record holds";
      }
      return Status();
    });
    EXPECT_TRUE(walked) << walked.error().message;
  }
}

// The UID is read back from the stored record, so callers need not supply one.
std::string addRecord(table::TableSpace& space, std::string_view file, tables::FieldValues values) {
  table::Record added = record(file, values);
  auto t = space.open(file);
  EXPECT_TRUE(t) << t.error().message;
  if (!t) return {};
  const table::TableDef& def = (*t)->definition();
  // Only tables with a TaskNo field draw from the counter. The number drawn replaces any TaskNo
  // given in `values`.
  if (const auto taskNo = def.fieldIndex(tables::TaskCounter::kNumber)) {
    added[*taskNo] = Value::number(tables::TaskCounter::next(space));
  }
  auto id = (*t)->insert(added);
  EXPECT_TRUE(id) << id.error().message;
  if (!id) return {};
  auto stored = (*t)->read(*id);
  return std::string(stored->at(*def.fieldIndex(tables::kUidField)).text().value_or(""));
}

void editRecord(table::TableSpace& space, std::string_view file, std::string_view uid,
                tables::FieldValues values) {
  const auto record = held(space, file, uid);
  if (!record) return;
  // The whole record is read and written back, so fields not named in `values` keep what they
  // held.
  auto edited = record->table->read(record->id);
  ASSERT_TRUE(edited) << edited.error().message;
  Status set = tables::setFields(file, *edited, values);
  ASSERT_TRUE(set) << set.error().message;
  Status written = record->table->update(record->id, *edited);
  ASSERT_TRUE(written) << written.error().message;
}

void removeRecord(table::TableSpace& space, std::string_view file, std::string_view uid) {
  const auto record = held(space, file, uid);
  if (!record) return;
  Status removed = record->table->remove(record->id);
  ASSERT_TRUE(removed) << removed.error().message;
}

// Each line starts with its table's name, so after sorting the cards come before the chores and
// the diary.
std::vector<std::string> contents(table::TableSpace& space, bool withUids) {
  std::vector<std::string> lines;
  for (const std::string_view file : kUserTables) {
    auto t = space.open(file);
    EXPECT_TRUE(t) << t.error().message;
    if (!t) continue;
    const table::TableDef& def = (*t)->definition();
    Status read = (*t)->forEach([&](table::RecordId, const table::Record& r) {
      std::string line(file);
      for (std::size_t i = 0; i < def.fields.size(); ++i) {
        const std::string& name = def.fields[i].name;
        // These two may differ between folders that hold the same content, so they would spoil a
        // comparison.
        if (name == tables::TaskCounter::kNumber || name == tables::kModifiedField) continue;
        if (name == tables::kUidField && !withUids) continue;
        // Dates are written in ISO form with the full year; other values use their own text.
        const std::optional<Date> day = r[i].asDate();
        line += " " + name + "=" + (day ? formatDate(*day, DateFormat::Iso) : r[i].toText());
      }
      lines.push_back(std::move(line));
      return Status();
    });
    EXPECT_TRUE(read) << read.error().message;
  }
  std::ranges::sort(lines);
  return lines;
}

// Duplicates are kept, so the size is the number of records. Sorting is by text, not by value: a
// date shown as "01/07/26" comes before "12/31/25".
std::vector<std::string> fieldValues(table::TableSpace& space, std::string_view file,
                                     std::string_view field) {
  std::vector<std::string> values;
  auto t = space.open(file);
  EXPECT_TRUE(t) << t.error().message;
  if (!t) return values;
  // The field must exist in the table; its index is taken without a check.
  const std::size_t index = *(*t)->definition().fieldIndex(field);
  Status read = (*t)->forEach([&](table::RecordId, const table::Record& r) {
    values.push_back(r[index].toText());
    return Status();
  });
  EXPECT_TRUE(read) << read.error().message;
  std::ranges::sort(values);
  return values;
}

}  // namespace almanor::testing
