/*
 * Defines the system's tables and brings a data directory into line with them. One static list,
 * built on first use, serves both the look-ups and the set-up. The set-up works in stages that
 * lean on each other: tables are created or checked, then indexes added and the TaskNo counter
 * mended, and last the identity stamps are installed and blank UIDs filled. Problems within a
 * stage are gathered into one message, and the next stage starts only when there are none.
 */
#include "planner/tables/system_tables.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "host/table/table.h"
#include "planner/tables/identity.h"
#include "planner/tables/record_of.h"
#include "planner/tables/task_counter.h"

namespace almanor::tables {
namespace {

using table::FieldDef;
using table::TableDef;

FieldDef alpha(std::string name, int size) {
  return {std::move(name), FieldType::Alpha, size};
}
FieldDef memo(std::string name, int size) {
  return {std::move(name), FieldType::Memo, size};
}
FieldDef date(std::string name) {
  return {std::move(name), FieldType::Date, 0};
}
FieldDef number(std::string name) {
  return {std::move(name), FieldType::Number, 0};
}
FieldDef shortInt(std::string name) {
  return {std::move(name), FieldType::Short, 0};
}
// A field that identifies a record: never stored blank.
FieldDef required(FieldDef field) {
  field.required = true;
  return field;
}

// The first four fields are the key. Date leads it, which the week tables' seek on the date relies
// on; TaskNo ends it, so two appointments with the same date, rank and name still have different
// keys.
TableDef diary() {
  return {{required(date("Date")), alpha("Rank", 4), alpha("Name", 55), required(number("TaskNo")),
           date("Created"), memo("Desc", 40), memo("Notes", 40)},
          4};
}

// Finished leads the key but is not required, so an item without a finish date can be stored.
TableDef chore() {
  return {{date("Finished"), alpha("Rank", 4), date("Created"), required(number("TaskNo")),
           alpha("Name", 55), memo("Desc", 40), memo("Notes", 40), date("Started")},
          4};
}

TableDef card() {
  return {{required(alpha("Alias", 20)), alpha("Last", 15), alpha("First", 15), alpha("Firm", 30),
           alpha("Phone", 14), alpha("Ext", 4), alpha("Address1", 32), alpha("Address2", 32),
           alpha("City", 15), alpha("State", 11), alpha("Zip", 10), memo("Notes", 0)},
          1};
}

// A report table: the same fields, unkeyed, none required.
TableDef reportCopy(TableDef def) {
  def.keyFields = 0;
  for (FieldDef& field : def.fields) field.required = false;
  return def;
}

// A table of the user's records: it ends in the fields that name each
// record for other programs and say when it last changed.
TableDef identified(TableDef def) {
  // Added at the end, because the key is counted from the front: keyFields stays right and no
  // field changes position.
  for (FieldDef& field : identityFields()) def.fields.push_back(std::move(field));
  return def;
}

// The week tables' code reads and writes these rows by position, TaskNo at 0 and Name at 1, so the
// order here must not change.
TableDef weekDay() {
  return {{number("TaskNo"), alpha("Name", 55)}, 0};
}

std::vector<SystemTable> build() {
  // The report copies start from the plain definitions, not the identified ones, so they carry no
  // UID or Modified. DIARYREP.DB has diary's 7 fields and WeekStart, 8 in all, while DIARY.DB has
  // 7 and the two identity fields, 9.
  TableDef diaryRep = reportCopy(diary());
  diaryRep.fields.push_back(date("WeekStart"));
  return {
      {"DIARY.DB", identified(diary()), {tables::TaskCounter::kNumber, kUidField}},
      {"CHORE.DB", identified(chore()), {tables::TaskCounter::kNumber, kUidField}},
      {"CARD.DB", identified(card()), {kUidField}},
      {"VAR.DB",
       {{shortInt("Id"), alpha("Title1", 40), alpha("Title3", 40), date("WeekEndingDate"),
         shortInt("Qty"), number("LastTaskNo")},
        0}},
      {.file = "EOW.DB", .definition = {{date("Eow_date")}, 0}, .rebuilt = true},
      {.file = "MON.DB", .definition = weekDay(), .rebuilt = true},
      {.file = "TUE.DB", .definition = weekDay(), .rebuilt = true},
      {.file = "WED.DB", .definition = weekDay(), .rebuilt = true},
      {.file = "THU.DB", .definition = weekDay(), .rebuilt = true},
      {.file = "FRI.DB", .definition = weekDay(), .rebuilt = true},
      {.file = "SAT.DB", .definition = weekDay(), .rebuilt = true},
      {.file = "SUN.DB", .definition = weekDay(), .rebuilt = true},
      {.file = "DIARYREP.DB", .definition = diaryRep, .rebuilt = true},
      {.file = "CHOREREP.DB", .definition = reportCopy(chore()), .rebuilt = true},
      {.file = "CARDREP.DB", .definition = reportCopy(card()), .rebuilt = true},
  };
}

// VAR.DB's one record: no report titles yet, one week, the TaskNo counter
// at `lastTaskNo`.
Result<table::Record> firstVarRecord(double lastTaskNo) {
  // The fields not named here, the titles and WeekEndingDate, stay blank.
  return recordOf("VAR.DB", {{"Id", Value::shortInt(1)},
                             {"Qty", Value::shortInt(1)},
                             {tables::TaskCounter::kField, Value::number(lastTaskNo)}});
}

Status addIndexes(table::TableSpace& space, const SystemTable& t) {
  if (t.indexed.empty()) return {};
  auto opened = space.open(t.file);
  if (!opened) return opened.error();
  for (std::string_view name : t.indexed) {
    // The position comes from the expected definition, not the stored one. The two agree because
    // the set-up adds indexes only after each table has been created, matched or adopted.
    if (Status added = (*opened)->addIndex(*t.definition.fieldIndex(name)); !added) return added;
  }
  return {};
}

// VAR.DB holds its one record, and LastTaskNo is no lower than any TaskNo in
// use: a VAR.DB made anew, emptied or set back starts from the data.
Status mendCounter(table::TableSpace& space) {
  // Read from the data first, since both branches below need it: a missing record is inserted with
  // this number, and a low counter is raised to it.
  auto inUse = tables::TaskCounter::highestInUse(space);
  if (!inUse) return inUse.error();
  auto var = space.open(tables::TaskCounter::kTable);
  if (!var) return var.error();
  const std::size_t field = *(*var)->definition().fieldIndex(tables::TaskCounter::kField);
  const auto id = (*var)->first();
  if (!id) {
    auto record = firstVarRecord(*inUse);
    if (!record) return record.error();
    auto inserted = (*var)->insert(*record);
    if (!inserted) return inserted.error();
    return {};
  }
  auto record = (*var)->read(*id);
  if (!record) return record.error();
  const std::optional<double> last = (*record)[field].number();
  // Equal is enough, because TaskCounter::next adds 1. With 40 the highest in use, a LastTaskNo of
  // 40 or 55 stays, while 12 or a blank becomes 40 and the next number drawn is 41.
  if (last && *last >= *inUse) return {};
  (*record)[field] = Value::number(*inUse);
  return (*var)->update(*id, *record);
}

// A table written by an earlier program takes the required marks over and
// gains the fields added since, blank.
bool adopt(table::TableSpace& space, const SystemTable& t) {
  // False both when the table cannot be opened and when it cannot take the definition over; the
  // caller reports the two alike.
  auto opened = space.open(t.file);
  return opened && (*opened)->adopt(t.definition);
}

}  // namespace

// The list is built once and not changed afterwards, so the pointers and references findDefinition
// and definitionOf return stay valid while the program runs.
const std::vector<SystemTable>& systemTables() {
  static const std::vector<SystemTable> all = build();
  return all;
}

const table::TableDef* findDefinition(std::string_view file) {
  for (const SystemTable& t : systemTables()) {
    if (sameName(t.file, file)) return &t.definition;
  }
  return nullptr;
}

const table::TableDef& definitionOf(std::string_view file) {
  const table::TableDef* definition = findDefinition(file);
  if (!definition) std::abort();
  return *definition;
}

Status setUpDataDirectory(table::TableSpace& space, const Now& now) {
  std::string problems;
  // Joins the messages with "; ", so one run names the trouble with each table instead of stopping
  // at the first.
  auto report = [&](const std::string& problem) {
    problems += (problems.empty() ? "" : "; ") + problem;
  };
  for (const SystemTable& t : systemTables()) {
    if (t.rebuilt) space.markRebuilt(t.file);
    if (!space.exists(t.file)) {
      if (Status made = space.create(t.file, t.definition); !made) report(made.error().message);
      // A table just created already has the expected definition, so the comparison below is
      // skipped.
      continue;
    }
    auto stored = space.definition(t.file);
    if (!stored) {
      report(stored.error().message);
    } else if (!(*stored == t.definition) && !adopt(space, t)) {
      report("The table " + space.pathOf(t.file)->filename().string() +
             " does not have the fields and key Almanor expects");
    }
  }
  // The steps below look up fields such as TaskNo and LastTaskNo and count on finding them, so
  // they wait until the tables have the expected fields.
  if (!problems.empty()) return fail(problems);
  for (const SystemTable& t : systemTables()) {
    if (Status added = addIndexes(space, t); !added) report(added.error().message);
  }
  if (Status mended = mendCounter(space); !mended) report(mended.error().message);
  if (!problems.empty()) return fail(problems);
  // The stamps must be in place before fillIdentities, which writes records back unchanged and
  // leaves it to the stamp to fill the UID.
  installIdentityStamps(space, now);
  return fillIdentities(space);
}

Status addMissingLayouts(const table::TableSpace& space, const std::filesystem::path& layouts) {
  namespace fs = std::filesystem;
  std::error_code error;
  // With an error_code the constructor reports an unreadable folder through `error` instead of
  // throwing, so it can become a Status.
  fs::directory_iterator entries(layouts, error);
  if (error)
    return fail("The report layouts in " + layouts.string() +
                " cannot be read: " + error.message());
  for (const fs::directory_entry& entry : entries) {
    const fs::path file = entry.path().filename();
    if (file.extension() != ".layout" || space.exists(file.string())) continue;
    // The first copy that fails ends the work; layouts copied before it stay in the data
    // directory.
    fs::copy_file(entry.path(), space.directory() / file, error);
    if (error)
      return fail("The report layout " + file.string() + " cannot be copied: " + error.message());
  }
  return {};
}

}  // namespace almanor::tables
