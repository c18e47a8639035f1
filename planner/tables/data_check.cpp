#include "planner/tables/data_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "host/core/date.h"
#include "host/core/date_text.h"
#include "host/table/table.h"
#include "planner/tables/identity.h"
#include "planner/tables/sync_definitions.h"
#include "planner/tables/system_tables.h"
#include "planner/tables/week_tables.h"

namespace almanor::tables {
namespace {

using table::Record;
using table::Table;

// EOW.DB holds the Sundays from 52 weeks before to 104 weeks after a week.
constexpr std::int64_t kWeekListRows = 157;
// A table lists this many problems; the rest are counted.
constexpr int kListedPerTable = 20;

// The position of a field in a system table's definition.
std::size_t fieldOf(std::string_view file, std::string_view name) {
  const table::TableDef& def = definitionOf(file);
  for (std::size_t i = 0; i < def.fields.size(); ++i) {
    if (def.fields[i].name == name) return i;
  }
  std::abort();
}

// The fields (names, types, sizes) and the key that the system expects.
bool sameLayout(const table::TableDef& stored, const table::TableDef& expected) {
  return stored.keyFields == expected.keyFields &&
         std::equal(stored.fields.begin(), stored.fields.end(), expected.fields.begin(),
                    expected.fields.end(), [](const table::FieldDef& a, const table::FieldDef& b) {
                      return a.name == b.name && a.type == b.type && a.size == b.size;
                    });
}

// A table written before its records had identities: the expected fields
// but the trailing UID and Modified.
bool lacksIdentities(const table::TableDef& stored, const table::TableDef& expected) {
  const std::size_t identities = identityFields().size();
  if (!expected.fieldIndex(kUidField) ||
      expected.fields.size() != stored.fields.size() + identities)
    return false;
  table::TableDef without = expected;
  without.fields.resize(stored.fields.size());
  return sameLayout(stored, without);
}

std::string recordAt(std::int64_t position) {
  return "record " + std::to_string(position);
}

// "1 row", "2 rows".
std::string counted(std::size_t n, std::string_view what) {
  return std::to_string(n) + " " + std::string(what) + (n == 1 ? "" : "s");
}

std::string taskNoText(double taskNo) {
  return "TaskNo " + Value::number(taskNo).toText();
}

std::string rowText(const tables::DayRow& row) {
  return "TaskNo " + row.taskNo.toText() + " \"" + row.name.toText() + "\"";
}

// Why a TaskNo names no appointment; nothing for a whole number above 0.
std::optional<std::string> notATaskNo(const Value& value) {
  const std::optional<double> n = value.number();
  if (!n) return "the TaskNo is blank";
  if (*n < 1 || std::floor(*n) != *n) return taskNoText(*n) + " is not a whole number above 0";
  return std::nullopt;
}

class Checker {
 public:
  explicit Checker(table::TableSpace& space) : space_(space) {}

  std::vector<Finding> run() {
    std::error_code error;
    if (!std::filesystem::is_directory(space_.directory(), error)) {
      return {{space_.directory().string(), "", "the data folder does not exist"}};
    }
    for (const SystemTable& t : systemTables()) opened_[std::string(t.file)] = openChecked(t.file);
    checkVar();
    // A required first key field (an appointment's Date, a card's Alias);
    // TaskNo is checked with the numbers below.
    for (const SystemTable& t : systemTables()) {
      const table::TableDef& def = t.definition;
      if (def.keyFields > 0 && def.fields.front().required) {
        checkBlankFirstKey(t.file, def.fields.front().name);
      }
    }
    checkTaskNumbers();
    for (std::string_view file : kIdentified) checkIdentities(file);
    checkWeekTables();
    checkWeekList();
    checkSyncTables();
    for (const auto& [file, count] : unlisted_) {
      add(file, "", counted(static_cast<std::size_t>(count), "more problem") + " like these");
    }
    return std::move(findings_);
  }

 private:
  void add(std::string_view file, std::string record, std::string problem) {
    findings_.push_back({std::string(file), std::move(record), std::move(problem)});
  }

  // Lists the first few problems of a table's records and counts the rest;
  // the record is named only when its problem is listed.
  void addForRecord(std::string_view file, const std::function<std::string()>& record,
                    std::string problem) {
    int& listed = listed_[std::string(file)];
    if (listed == kListedPerTable) {
      ++unlisted_[std::string(file)];
      return;
    }
    ++listed;
    add(file, record(), std::move(problem));
  }

  std::shared_ptr<Table> openChecked(std::string_view file) {
    if (!space_.exists(file)) {
      add(file, "", "the table is missing");
      return nullptr;
    }
    return openAs(file, definitionOf(file));
  }

  // A table that exists, opened if it has the fields expected and passes
  // SQLite's quick check.
  std::shared_ptr<Table> openAs(std::string_view file, const table::TableDef& expected) {
    auto table = space_.open(file);
    if (!table) {
      add(file, "", table.error().message);
      return nullptr;
    }
    if (!sameLayout((*table)->definition(), expected)) {
      const bool identified = std::ranges::find(kIdentified, file) != kIdentified.end();
      add(file, "",
          identified && lacksIdentities((*table)->definition(), expected)
              ? "the table has no UID and Modified fields yet; the next start of Almanor adds them"
              : "the table does not have the fields and key Almanor expects");
      return nullptr;
    }
    if (Status checked = (*table)->quickCheck(); !checked) {
      add(file, "", checked.error().message);
      return nullptr;
    }
    return *table;
  }

  Table* table(std::string_view file) { return opened_[std::string(file)].get(); }

  // Visits every record of a table with its position; a read failure is a
  // finding of the table.
  bool visit(std::string_view file, const std::function<void(std::int64_t, const Record&)>& each) {
    Table* t = table(file);
    if (!t) return false;
    std::int64_t position = 0;
    Status read = t->forEach([&](table::RecordId, const Record& record) -> Status {
      each(++position, record);
      return {};
    });
    if (!read) add(file, "", read.error().message);
    return read.ok();
  }

  void checkVar() {
    Table* var = table("VAR.DB");
    if (!var) return;
    if (var->count() != 1) {
      add("VAR.DB", "",
          "the table holds " + counted(static_cast<std::size_t>(var->count()), "record") +
              " where it must hold exactly one");
      return;
    }
    auto record = var->read(*var->first());
    if (!record) {
      add("VAR.DB", "", record.error().message);
      return;
    }
    const Value& week = (*record)[fieldOf("VAR.DB", "WeekEndingDate")];
    if (const auto sunday = week.asDate(); sunday && sunday->dowOrd() != 1) {
      add("VAR.DB", recordAt(1), "WeekEndingDate " + week.toText() + " is not a Sunday");
    }
    const Value& last = (*record)[fieldOf("VAR.DB", "LastTaskNo")];
    if (last.isBlank()) add("VAR.DB", recordAt(1), "LastTaskNo is blank");
    lastTaskNo_ = last.number();
  }

  // Records whose first key field is blank, which come first in key order.
  void checkBlankFirstKey(std::string_view file, std::string_view field) {
    Table* t = table(file);
    if (!t) return;
    const std::size_t at = fieldOf(file, field);
    std::int64_t position = 0;
    for (auto id = t->first(); id; id = t->next(*id)) {
      auto record = t->read(*id);
      if (!record) {
        add(file, "", record.error().message);
        return;
      }
      if (!(*record)[at].isBlank()) return;
      ++position;
      addForRecord(
          file, [&] { return recordAt(position); },
          "the key field " + std::string(field) + " is blank");
    }
  }

  // One sorted walk over the TaskNos of each table, merged: blank and
  // invalid numbers come first, and a number met twice is held by two records.
  void checkTaskNumbers() {
    struct Walk {
      std::string_view file;
      Table* table = nullptr;
      std::optional<table::SortedWalk> walk = {};
      std::optional<std::pair<table::RecordId, Value>> current = {};
      void step() { current = walk ? walk->next() : std::nullopt; }
    };
    Walk walks[] = {{"DIARY.DB"}, {"CHORE.DB"}};
    for (Walk& w : walks) {
      w.table = table(w.file);
      if (!w.table) continue;
      auto sorted = w.table->walkSorted(fieldOf(w.file, "TaskNo"));
      if (!sorted) {
        add(w.file, "", sorted.error().message);
        continue;
      }
      w.walk = std::move(*sorted);
      w.step();
    }
    std::optional<double> previous;
    std::optional<std::pair<double, std::string_view>> highest;
    for (;;) {
      Walk* lowest = nullptr;
      for (Walk& w : walks) {
        if (w.current && (!lowest || w.current->second < lowest->current->second)) lowest = &w;
      }
      if (!lowest) break;
      const table::RecordId id = lowest->current->first;
      const Value& value = lowest->current->second;
      const auto position = [&] { return recordAt(lowest->table->positionOf(id)); };
      const std::optional<double> n = value.number();
      if (!n) {
        addForRecord(lowest->file, position, "the key field TaskNo is blank");
      } else if (const auto wrong = notATaskNo(value)) {
        addForRecord(lowest->file, position, *wrong);
      } else {
        if (previous == n) {
          addForRecord(
              lowest->file, [&] { return taskNoText(*n); }, "another record holds the same TaskNo");
        }
        previous = n;
        highest = {*n, lowest->file};
      }
      lowest->step();
    }
    for (Walk& w : walks) {
      if (w.walk && !w.walk->status()) add(w.file, "", w.walk->status().error().message);
    }
    if (highest && lastTaskNo_ && *lastTaskNo_ < highest->first) {
      add("VAR.DB", recordAt(1),
          "LastTaskNo " + Value::number(*lastTaskNo_).toText() + " is below the highest TaskNo, " +
              Value::number(highest->first).toText() + " in " + std::string(highest->second));
    }
  }

  // One walk over a table's UIDs in order of their text (through their
  // index): blank ones come first, and a UID met twice names two records.
  void checkIdentities(std::string_view file) {
    Table* t = table(file);
    if (!t) return;
    auto sorted = t->walkSorted(fieldOf(file, kUidField));
    if (!sorted) {
      add(file, "", sorted.error().message);
      return;
    }
    std::optional<Value> previous;
    while (auto current = sorted->next()) {
      const table::RecordId id = current->first;
      const Value& uid = current->second;
      if (uid.isBlank()) {
        addForRecord(
            file, [&] { return recordAt(t->positionOf(id)); }, "the record has no UID");
      } else if (previous == uid) {
        addForRecord(
            file, [&] { return "UID " + uid.toText(); }, "another record holds the same UID");
      }
      previous = uid;
    }
    if (!sorted->status()) add(file, "", sorted->status().error().message);
  }

  // The appointments of a day in DIARY.DB order: a seek on the date key,
  // then a walk through that day. Nothing when DIARY.DB cannot be read.
  std::optional<tables::DayRows> appointmentsOn(Date date) {
    Table* diary = table("DIARY.DB");
    if (!diary) return std::nullopt;
    const std::size_t dateField = fieldOf("DIARY.DB", "Date");
    const std::size_t name = fieldOf("DIARY.DB", "Name");
    const std::size_t taskNo = fieldOf("DIARY.DB", "TaskNo");
    const Value wanted = Value::date(date);
    tables::DayRows rows;
    for (auto id = diary->seek(wanted); id; id = diary->next(*id)) {
      auto record = diary->read(*id);
      if (!record) return std::nullopt;  // found by the reads of DIARY.DB's own checks
      if ((*record)[dateField] != wanted) break;
      rows.push_back({(*record)[taskNo], (*record)[name]});
    }
    return rows;
  }

  // Each week table holds the rows the last rebuild wrote into it, as its
  // stamp tells (without a stamp: no rows), and all stamps name one week.
  // The week stored in VAR.DB may be another: the reports form stores a week
  // that the planner rebuilds for only when the user leaves that form, or at
  // its next start.
  void checkWeekTables() {
    std::optional<std::pair<std::string_view, Date>> builtWeek;  // of the first stamped table
    for (const tables::WeekDay& day : tables::weekDays()) {
      tables::DayRows shown;
      if (!visit(day.table, [&](std::int64_t, const Record& record) {
            shown.push_back({record[0], record[1]});
          })) {
        continue;
      }
      auto note = table(day.table)->note();
      if (!note) {
        add(day.table, "", note.error().message);
        continue;
      }
      if (note->empty()) {
        if (!shown.empty()) {
          add(day.table, "",
              "the table holds " + counted(shown.size(), "row") + " that no rebuild wrote");
        }
        continue;
      }
      const std::optional<tables::WeekStamp> stamp = tables::readStampNote(*note);
      if (!stamp) {
        add(day.table, "", "its note \"" + *note + "\" is not one a rebuild writes");
        continue;
      }
      if (!builtWeek) {
        builtWeek = {day.table, stamp->sunday};
      } else if (builtWeek->second != stamp->sunday) {
        add(day.table, "",
            "the last rebuild wrote it for the week ending " + strVal(stamp->sunday) + ", " +
                std::string(builtWeek->first) + " for the week ending " +
                strVal(builtWeek->second));
      }
      checkRebuiltRows(day, shown, *stamp);
    }
  }

  // Rows that give the stamp's digest are the ones the rebuild copied from
  // DIARY.DB; while DIARY.DB still holds those rows for the day they equal
  // it, and when it changed since (a companion posted without a rebuild
  // after it) they are what the next rebuild replaces.
  void checkRebuiltRows(const tables::WeekDay& day, const tables::DayRows& shown,
                        const tables::WeekStamp& stamp) {
    if (tables::rowsDigest(shown) != stamp.digest) {
      add(day.table, "",
          "its rows are not the ones the last rebuild wrote (" +
              firstOddRow(shown, tables::Week{stamp.sunday}.day(day)) + ")");
      return;
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (const auto wrong = notATaskNo(shown[i].taskNo)) {
        add(day.table, recordAt(static_cast<std::int64_t>(i + 1)),
            "the row names no appointment: " + *wrong);
        return;
      }
    }
  }

  // The first row of a week table that no rebuild would write: one that
  // names no appointment, else the first that differs from DIARY.DB's rows
  // of its day.
  std::string firstOddRow(const tables::DayRows& shown, Date date) {
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (const auto wrong = notATaskNo(shown[i].taskNo)) {
        return recordAt(static_cast<std::int64_t>(i + 1)) + ": " + *wrong;
      }
    }
    const std::string on = " on " + strVal(date);
    const std::optional<tables::DayRows> expected = appointmentsOn(date);
    if (!expected) return "DIARY.DB cannot be read";
    const std::size_t common = std::min(expected->size(), shown.size());
    for (std::size_t i = 0; i < common; ++i) {
      if (shown[i] == (*expected)[i]) continue;
      return recordAt(static_cast<std::int64_t>(i + 1)) + " shows " + rowText(shown[i]) +
             " where DIARY.DB has " + rowText((*expected)[i]) + on;
    }
    if (shown.size() > common) {
      return recordAt(static_cast<std::int64_t>(common + 1)) + " shows " + rowText(shown[common]) +
             ", which DIARY.DB does not have" + on;
    }
    if (expected->size() > common) {
      return "the table holds " + counted(shown.size(), "row") + " where DIARY.DB has " +
             counted(expected->size(), "appointment") + on;
    }
    return "they are DIARY.DB's rows" + on + ", which changed in the same way since the rebuild";
  }

  void checkWeekList() {
    Table* eow = table("EOW.DB");
    if (!eow || eow->count() == 0) return;  // the planner has not started here yet
    if (eow->count() != kWeekListRows) {
      add("EOW.DB", "",
          "the table holds " + counted(static_cast<std::size_t>(eow->count()), "row") +
              " where it must hold " + std::to_string(kWeekListRows) + " Sundays");
    }
    std::optional<Date> previous;
    bool broken = false;
    visit("EOW.DB", [&](std::int64_t position, const Record& record) {
      if (broken) return;
      const std::optional<Date> day = record[0].asDate();
      std::string problem;
      if (!day) {
        problem = "the date is blank";
      } else if (previous && *day != *previous + 7) {
        problem = strVal(*day) + " is not the Sunday after " + strVal(*previous);
      } else if (!previous && day->dowOrd() != 1) {
        problem = strVal(*day) + " is not a Sunday";
      }
      if (!problem.empty()) {
        add("EOW.DB", recordAt(position), problem);
        broken = true;
      }
      previous = day;
    });
  }

  // The sync's tables, where a sync made them. A state whose record no
  // table holds is no finding: it is a record removed here, which the next
  // sync removes on the server.
  void checkSyncTables() {
    if (space_.exists(kSyncSettingsTable)) {
      const std::shared_ptr<Table> settings = openAs(kSyncSettingsTable, syncSettingsDefinition());
      if (settings && settings->count() > 1) {
        add(kSyncSettingsTable, "",
            "the table holds " + counted(static_cast<std::size_t>(settings->count()), "record") +
                " where it must hold at most one");
      }
    }
    if (!space_.exists(kSyncStateTable)) return;
    const std::shared_ptr<Table> state = openAs(kSyncStateTable, syncStateDefinition());
    if (!state) return;
    checkSyncStates(*state);
    checkSyncHrefs(*state);
  }

  // Each state names a collection, a UID and an href. One state per
  // collection and UID is the table's key, which SQLite keeps unique.
  void checkSyncStates(const Table& state) {
    const table::TableDef& def = syncStateDefinition();
    const std::size_t collection = *def.fieldIndex("Collection");
    const std::size_t uid = *def.fieldIndex(kUidField);
    const std::size_t href = *def.fieldIndex("Href");
    std::int64_t position = 0;
    for (auto id = state.first(); id; id = state.next(*id)) {
      ++position;
      auto record = state.read(*id);
      if (!record) {
        add(kSyncStateTable, "", record.error().message);
        return;
      }
      const std::string_view kind = (*record)[collection].text().value_or("");
      std::string problem;
      if (kind != kCalendarCollection && kind != kCardsCollection) {
        problem = "the collection \"" + std::string(kind) + "\" is neither " +
                  std::string(kCalendarCollection) + " nor " + std::string(kCardsCollection);
      } else if ((*record)[uid].isBlank()) {
        problem = "the state has no UID";
      } else if ((*record)[href].isBlank()) {
        problem = "the state has no Href";
      }
      if (!problem.empty()) {
        addForRecord(
            kSyncStateTable, [&] { return recordAt(position); }, std::move(problem));
      }
    }
  }

  // One sorted walk over the hrefs: two states of one collection at an href
  // are two records that would overwrite each other on the server, unless
  // all are occurrences of one recurring event, which share its href.
  void checkSyncHrefs(const Table& state) {
    const table::TableDef& def = syncStateDefinition();
    const std::size_t collection = *def.fieldIndex("Collection");
    const std::size_t occurrence = *def.fieldIndex("Occurrence");
    auto sorted = state.walkSorted(*def.fieldIndex("Href"));
    if (!sorted) {
      add(kSyncStateTable, "", sorted.error().message);
      return;
    }
    struct Shared {
      int states = 0;
      bool plain = false;  // one of them is no occurrence
    };
    std::optional<Value> href;
    std::map<std::string, Shared> byCollection;  // of the states at `href`
    const auto endOfHref = [&] {
      for (const auto& [kind, shared] : byCollection) {
        if (shared.states < 2 || !shared.plain) continue;
        addForRecord(
            kSyncStateTable, [&] { return "Href " + href->toText(); },
            counted(static_cast<std::size_t>(shared.states), "state") + " of the " + kind +
                " name this href");
      }
      byCollection.clear();
    };
    while (auto current = sorted->next()) {
      if (href != current->second) {
        endOfHref();
        href = current->second;
      }
      auto record = state.read(current->first);
      if (!record) continue;  // found by the walk in key order
      Shared& shared = byCollection[std::string((*record)[collection].text().value_or(""))];
      ++shared.states;
      shared.plain = shared.plain || !(*record)[occurrence].logical().value_or(false);
    }
    endOfHref();
    if (!sorted->status()) add(kSyncStateTable, "", sorted->status().error().message);
  }

  table::TableSpace& space_;
  std::map<std::string, std::shared_ptr<Table>> opened_;
  std::vector<Finding> findings_;
  std::map<std::string, int> listed_;
  std::map<std::string, int> unlisted_;
  std::optional<double> lastTaskNo_;
};

}  // namespace

std::string describe(const Finding& finding) {
  return finding.file + (finding.record.empty() ? "" : ", " + finding.record) + ": " +
         finding.problem;
}

std::vector<Finding> checkDataFolder(table::TableSpace& tables) {
  return Checker(tables).run();
}

}  // namespace almanor::tables
