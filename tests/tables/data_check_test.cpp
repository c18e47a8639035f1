// The consistency check of a data folder: a folder as the planner leaves it
// has no finding; each kind of damage is found, named by file and record;
// the check changes no file.

#include "planner/tables/data_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "host/core/date_text.h"
#include "host/table/sql_connection.h"
#include "host/table/table.h"
#include "host/table/table_schema.h"
#include "planner/tables/record_of.h"
#include "planner/tables/sync_definitions.h"
#include "planner/tables/system_tables.h"
#include "planner/tables/week_tables.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"
#include "tests/tables/damage.h"

namespace almanor::tables {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::Eq;
using ::testing::IsEmpty;
using ::testing::Matcher;
using ::testing::StartsWith;

Value day(const char* iso) {
  return Value::date(dateVal(iso, Date()).value());
}

table::Record appointment(const char* date, const char* rank, const char* name, double taskNo) {
  return testing::record("DIARY.DB", {{"Date", day(date)},
                                      {"Rank", Value::alpha(rank)},
                                      {"Name", Value::alpha(name)},
                                      {"TaskNo", Value::number(taskNo)},
                                      {"Created", day("1994-08-01")}});
}

table::Record toDo(Value finished, const char* rank, const char* name, double taskNo) {
  return testing::record("CHORE.DB", {{"Finished", std::move(finished)},
                                      {"Rank", Value::alpha(rank)},
                                      {"Created", day("1994-08-01")},
                                      {"TaskNo", Value::number(taskNo)},
                                      {"Name", Value::alpha(name)}});
}

table::Record card(const char* alias) {
  return testing::record("CARD.DB", {{"Alias", Value::alpha(alias)}});
}

// Runs the check anew on each call and keeps the order in which it reports, so tests that list
// several lines also fix their order.
std::vector<std::string> describedFindings(table::TableSpace& space) {
  std::vector<std::string> lines;
  for (const Finding& f : checkDataFolder(space)) lines.push_back(describe(f));
  return lines;
}

// Changes one field of the record at a position (from 1) of a table.
void setField(table::TableSpace& space, std::string_view file, std::int64_t position,
              std::string_view field, Value value) {
  auto table = space.open(file);
  ASSERT_TRUE(table) << file;
  // The position is counted in table order at the time of the call. A change to a key field can
  // move the record, so a later call with the same position may reach another one.
  const auto id = (*table)->atPosition(position);
  ASSERT_TRUE(id) << file << " " << position;
  table::Record record = (*table)->read(*id).value();
  ASSERT_TRUE(setFields(file, record, {{field, std::move(value)}})) << file << " " << field;
  ASSERT_TRUE((*table)->update(*id, record)) << file;
}

// Adds a record as the planner adds one: with a UID of its own.
void insert(table::TableSpace& space, std::string_view file, const table::Record& record) {
  // Without the stamps the new record would have no UID, which is a finding in itself and would
  // spoil tests that expect exactly one or none.
  installIdentityStamps(space, systemNow);
  auto table = space.open(file);
  ASSERT_TRUE(table) << file;
  ASSERT_TRUE((*table)->insert(record)) << file;
}

// Runs SQL on a closed table file, as a program that knows the table
// engine's key function would.
void runSql(const fs::path& file, const std::string& sqlText) {
  auto db = table::sql::Connection::open(file, false);
  ASSERT_TRUE(db) << db.error().message;
  // SQLite keeps added functions per connection, so this one has to be given the key function
  // before it runs any statement that needs it.
  ASSERT_TRUE(table::registerKeyFunction(*db));
  const Status ran = db->exec(sqlText.c_str());
  EXPECT_TRUE(ran) << (ran ? "" : ran.error().message);
}

// Blanks a field of the record at a position (from 1), which the table
// engine itself refuses to store.
void blankField(const fs::path& file, const std::string& field, int position) {
  // The inner query picks one rowid in the table's own order, so the update touches a single
  // record. OFFSET counts from 0, hence the minus one: position 5 becomes OFFSET 4, the fifth
  // record.
  runSql(file, "UPDATE records SET \"" + field +
                   "\" = NULL WHERE rowid = (SELECT rowid FROM records ORDER BY " +
                   table::orderExpression(definitionOf(file.filename().string())) +
                   " LIMIT 1 OFFSET " + std::to_string(position - 1) + ")");
}

// A state of SYNC.DB as a sync writes one.
table::Record syncState(const char* collection, const char* uid, const char* href,
                        bool occurrence = false) {
  // The values stand in the field order of the sync state table. The fourth and fifth are the same
  // for all states, as the tests tell states apart by collection, UID, href and the occurrence
  // flag.
  return {Value::alpha(collection), Value::alpha(uid),        Value::alpha(href),
          Value::alpha("\"e1\""),   Value::alpha("0123abcd"), Value::logical(occurrence)};
}

// The sync's tables with `states` and as many settings records.
void writeSyncTables(table::TableSpace& space, const std::vector<table::Record>& states,
                     int settingsRecords = 1) {
  ASSERT_TRUE(space.create(kSyncStateTable, syncStateDefinition()));
  ASSERT_TRUE(space.create(kSyncSettingsTable, syncSettingsDefinition()));
  ASSERT_TRUE((*space.open(kSyncStateTable))->insertAll(states));
  auto settings = space.open(kSyncSettingsTable);
  ASSERT_TRUE(settings);
  for (int i = 0; i < settingsRecords; ++i) {
    ASSERT_TRUE((*settings)->insert({Value::alpha("https://dav.example.org/"), Value::alpha("ann"),
                                     Value::alpha("t1"), Value::alpha("t2")}));
  }
}

// A folder as the planner leaves it: appointments, to-do items (one new,
// without dates) and a card,
// the counter at the highest TaskNo, the week ending Sunday 21 August 1994
// stored and rebuilt, the Sundays around it listed.
void seed(const fs::path& dir) {
  table::TableSpace space(dir);
  ASSERT_TRUE(setUpDataDirectory(space));
  auto diary = space.open("DIARY.DB");
  ASSERT_TRUE(diary);
  // The week ending 21 August runs from Monday 15 to Sunday 21, so TaskNo 2, 3 and 4 belong to it,
  // while 1 and 7 lie just outside on either side. On the 16th the blank rank sorts before "1", so
  // TUE.DB shows Call first and Lunch second.
  ASSERT_TRUE((*diary)->insertAll({appointment("1994-08-14", "", "Sunday before", 1),
                                   appointment("1994-08-16", "1", "Lunch", 2),
                                   appointment("1994-08-16", "", "Call", 3),
                                   appointment("1994-08-21", "", "Sunday", 4),
                                   appointment("1994-08-22", "", "Monday after", 7)}));
  auto chore = space.open("CHORE.DB");
  ASSERT_TRUE(chore);
  table::Record noDates = toDo(Value(), "", "New record", 8);  // as the to-do form adds one
  ASSERT_TRUE(setFields("CHORE.DB", noDates, {{"Created", Value()}}));
  ASSERT_TRUE((*chore)->insertAll({toDo(Value(), "1", "Buy stamps", 5),
                                   toDo(day("1994-08-10"), "___ ", "Call Bob", 6), noDates}));
  insert(space, "CARD.DB", card("Adams"));
  setField(space, "VAR.DB", 1, "WeekEndingDate", day("1994-08-21"));
  setField(space, "VAR.DB", 1, "LastTaskNo", Value::number(8));
  const Date sunday = dateVal("1994-08-21", Date()).value();
  // The rebuild has to follow the appointments: it copies their rows into the week tables and
  // stamps them, and the check later holds those rows against the stamp.
  ASSERT_TRUE(
      tables::rebuildWeekTables(space, tables::Week{sunday}, tables::DiaryWalk::Seek).status);
  // Three days before the Sunday is Thursday 18 August, so the list is made from a day inside the
  // week rather than from its end.
  ASSERT_TRUE(tables::regenerateWeekList(space, sunday - 3));
}

// Copies the clean folder, seeded once, into `dir`.
void seedCleanFolder(const fs::path& dir) {
  // Both statics are set up on the first call and kept for the whole run. The folder must come
  // first, since the seeding writes into it, and no test may change it: each one works on a copy.
  static const testing::TempFolder clean;
  static const bool seeded = [] {
    seed(clean.path());
    // A failed ASSERT in seed() merely returns from seed(), so the failure is asked for here. The
    // answer is kept, and later tests stop at the assertion below instead of copying a half-made
    // folder.
    return !::testing::Test::HasFatalFailure();
  }();
  ASSERT_TRUE(seeded);
  fs::copy(clean.path(), dir, fs::copy_options::recursive);
}

using Files = std::map<std::string, std::string>;  // name: content

// Reads each file whole and in binary mode, so two snapshots differ as soon as a single byte does.
// Keying by name lets a file that appeared or went be told from one that changed.
Files filesOf(const fs::path& dir) {
  Files files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// The names of the files that differ, appeared or went.
std::vector<std::string> changedFiles(const Files& before, const Files& after) {
  std::vector<std::string> changed;
  // This pass catches files that changed or went; the second looks just for names that are new, so
  // no file is listed twice.
  for (const auto& [name, content] : before) {
    auto it = after.find(name);
    if (it == after.end() || it->second != content) changed.push_back(name);
  }
  for (const auto& [name, content] : after) {
    if (!before.contains(name)) changed.push_back(name);
  }
  return changed;
}

TEST(DataCheck, AFolderAsThePlannerLeavesItHasNoFinding) {
  testing::TempFolder dir;
  seedCleanFolder(dir.path());
  table::TableSpace space(dir.path());
  EXPECT_THAT(describedFindings(space), IsEmpty());
}

// Here the set-up alone has run: no week is rebuilt and no record added by the test, and tables in
// that state must not be taken for damaged ones.
TEST(DataCheck, AFreshFolderHasNoFinding) {
  testing::TempFolder dir;
  table::TableSpace space(dir.path());
  ASSERT_TRUE(setUpDataDirectory(space));
  EXPECT_THAT(describedFindings(space), IsEmpty());
}

// One way to damage a clean folder and the single line the check must then give. `apply` runs
// first, with the tables within reach of the engine; `onFiles` follows once that space is gone,
// for damage the engine would refuse to make. `name` becomes part of the test's name, so it may
// hold letters and digits only.
struct Damage {
  const char* name;
  std::function<void(table::TableSpace&)> apply;  // through the table engine
  Matcher<const std::string&> finding;
  std::function<void(const fs::path&)> onFiles = nullptr;  // then on the closed files
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Damage;
// without it a failing case would be printed as raw bytes.
void PrintTo(const Damage& d, std::ostream* os) {
  *os << d.name;
}

// Writes a week table as a rebuild would, with `written` as its rows and a
// stamp for the week ending `sunday` of `copied` as the rows it read.
void stampTable(table::TableSpace& s, std::string_view file, const tables::DayRows& written,
                const tables::DayRows& copied, const char* sunday) {
  std::vector<table::Record> records;
  for (const tables::DayRow& row : written) records.push_back({row.taskNo, row.name});
  // The digest is taken from `copied`, not from the rows stored. Passing different lists gives a
  // table whose rows do not fit its own stamp; passing equal ones leaves the Sunday as the one
  // thing that can be wrong.
  const tables::WeekStamp stamp{*day(sunday).asDate(), tables::rowsDigest(copied)};
  ASSERT_TRUE((*s.open(file))->replaceAll(records, tables::stampNote(stamp)));
}

// Record numbers in the expected lines are positions in table order within the seeded folder, so a
// change to seed() can shift them. Each entry must cause one finding and no second one as a side
// effect.
const Damage kDamages[] = {
    {"TaskNoInBothTables",
     [](table::TableSpace& s) { insert(s, "CHORE.DB", toDo(Value(), "2", "Same number", 2)); },
     Eq("CHORE.DB, TaskNo 2: another record holds the same TaskNo")},
    {"TaskNoZero",
     [](table::TableSpace& s) { setField(s, "CHORE.DB", 2, "TaskNo", Value::number(0)); },
     Eq("CHORE.DB, record 2: TaskNo 0 is not a whole number above 0")},
    {"CounterBelowTheHighest",
     [](table::TableSpace& s) { setField(s, "VAR.DB", 1, "LastTaskNo", Value::number(7)); },
     Eq("VAR.DB, record 1: LastTaskNo 7 is below the highest TaskNo, 8 in CHORE.DB")},
    {"BlankAlias", [](table::TableSpace&) {}, Eq("CARD.DB, record 1: the key field Alias is blank"),
     [](const fs::path& dir) { blankField(dir / "CARD.DB", "Alias", 1); }},
    {"BlankTaskNoOutsideTheWeek", [](table::TableSpace&) {},
     Eq("DIARY.DB, record 5: the key field TaskNo is blank"),
     [](const fs::path& dir) { blankField(dir / "DIARY.DB", "TaskNo", 5); }},
    {"RecordWithoutUid", [](table::TableSpace&) {}, Eq("CHORE.DB, record 2: the record has no UID"),
     [](const fs::path& dir) { blankField(dir / "CHORE.DB", "UID", 2); }},
    {"UidOfTwoRecords",  // written behind the planner's back
     [](table::TableSpace& s) {
       // UID is not a key field, so this change leaves the order alone and position 4 still means
       // the same record on the next line.
       setField(s, "DIARY.DB", 2, "UID", Value::alpha("twice"));
       setField(s, "DIARY.DB", 4, "UID", Value::alpha("twice"));
     },
     Eq("DIARY.DB, UID twice: another record holds the same UID")},
    {"TableFromBeforeIdentities",
     [](table::TableSpace& s) {
       table::TableDef older = definitionOf("CARD.DB");
       // The last two fields of the definition are UID and Modified; cutting them off gives the
       // table as it was before records had identities.
       older.fields.resize(older.fields.size() - 2);
       ASSERT_TRUE(s.remove("CARD.DB"));
       ASSERT_TRUE(s.create("CARD.DB", older));
     },
     Eq("CARD.DB: the table has no UID and Modified fields yet; the next start of Almanor adds "
        "them")},
    {"WeekTableRenamed",
     [](table::TableSpace& s) { setField(s, "TUE.DB", 1, "Name", Value::alpha("Called")); },
     Eq("TUE.DB: its rows are not the ones the last rebuild wrote (record 1 shows TaskNo 3 "
        "\"Called\" where DIARY.DB has TaskNo 3 \"Call\" on 08/16/94)")},
    {"RowTypedIntoAWeekTable",
     [](table::TableSpace& s) {
       // No appointment falls on Monday 15 August, so MON.DB is empty before this and the typed
       // row becomes its record 1.
       insert(s, "MON.DB", {Value(), Value::alpha("Typed")});
     },
     Eq("MON.DB: its rows are not the ones the last rebuild wrote (record 1: the TaskNo is "
        "blank)")},
    {"RebuildWroteARowOfAnotherDay",
     [](table::TableSpace& s) {
       // TaskNo 3 is a real appointment, but on Tuesday the 16th, while WED.DB stands for the
       // 17th. The digest is that of no rows, so the one row stored does not fit the stamp.
       stampTable(s, "WED.DB", {{Value::number(3), Value::alpha("Call")}}, {}, "1994-08-21");
     },
     Eq("WED.DB: its rows are not the ones the last rebuild wrote (record 1 shows TaskNo 3 "
        "\"Call\", which DIARY.DB does not have on 08/17/94)")},
    {"RebuildOfAnotherWeek",
     [](table::TableSpace& s) { stampTable(s, "THU.DB", {}, {}, "1994-08-28"); },
     Eq("THU.DB: the last rebuild wrote it for the week ending 08/28/94, MON.DB for the week "
        "ending 08/21/94")},
    {"RowsNoRebuildWrote",
     [](table::TableSpace& s) {
       const table::Record lunch = {Value::number(2), Value::alpha("Lunch")};
       // The table is written directly and not through stampTable, so the row arrives without the
       // week stamp a rebuild leaves.
       ASSERT_TRUE((*s.open("FRI.DB"))->replaceAll({lunch}, ""));
     },
     Eq("FRI.DB: the table holds 1 row that no rebuild wrote")},
    {"NoteOfAnotherWriter",
     [](table::TableSpace& s) { ASSERT_TRUE((*s.open("SAT.DB"))->replaceAll({}, "mine")); },
     Eq("SAT.DB: its note \"mine\" is not one a rebuild writes")},
    {"WeekNotASunday",
     [](table::TableSpace& s) { setField(s, "VAR.DB", 1, "WeekEndingDate", day("1994-08-20")); },
     Eq("VAR.DB, record 1: WeekEndingDate 08/20/94 is not a Sunday")},
    {"SecondVarRecord",
     [](table::TableSpace& s) {
       auto var = s.open("VAR.DB");
       ASSERT_TRUE(var);
       // A copy of the sole record holds the same week and the same counter, so the number of
       // records is all there is to report.
       insert(s, "VAR.DB", (*var)->read(*(*var)->first()).value());
     },
     Eq("VAR.DB: the table holds 2 records where it must hold exactly one")},
    {"WeekListNotConsecutive",
     [](table::TableSpace& s) { setField(s, "EOW.DB", 53, "Eow_date", day("1994-08-22")); },
     Eq("EOW.DB, record 53: 08/22/94 is not the Sunday after 08/14/94")},
    {"DamagedFile",
     [](table::TableSpace& s) {
       // The cards go in while the file is still whole; its records page is spoilt after the space
       // has closed. The expected text ends at the parenthesis, so the detail that follows it is
       // left open.
       std::vector<table::Record> cards;
       for (int i = 0; i < 300; ++i) cards.push_back(card(("Card " + std::to_string(i)).c_str()));
       ASSERT_TRUE((*s.open("CARD.DB"))->insertAll(cards));
     },
     StartsWith("CARD.DB: The table CARD.DB is damaged ("),
     [](const fs::path& dir) { damageRecordsPage(dir / "CARD.DB"); }},
    {"SyncStateOfOtherFields",
     [](table::TableSpace& s) {
       ASSERT_TRUE(s.create(kSyncStateTable, {{{"UID", FieldType::Alpha, 255}}, 1}));
     },
     Eq("SYNC.DB: the table does not have the fields and key Almanor expects")},
    {"SecondSyncSettingsRecord", [](table::TableSpace& s) { writeSyncTables(s, {}, 2); },
     Eq("SYNCVAR.DB: the table holds 2 records where it must hold at most one")},
    {"SyncStateOfNoCollection",
     [](table::TableSpace& s) { writeSyncTables(s, {syncState("files", "u1", "/a.ics")}); },
     Eq("SYNC.DB, record 1: the collection \"files\" is neither calendar nor cards")},
    {"SyncStateWithoutHref",
     [](table::TableSpace& s) { writeSyncTables(s, {syncState("cards", "u1", "/a.vcf")}); },
     Eq("SYNC.DB, record 1: the state has no Href"),
     [](const fs::path& dir) { runSql(dir / "SYNC.DB", "UPDATE records SET \"Href\" = NULL"); }},
    {"TwoRecordsSyncedToOneHref",
     [](table::TableSpace& s) {
       // Three states name one href, but the count is 2: the state of the cards is not counted
       // with those of the calendar. The occurrence flag on the second does not excuse the pair,
       // as u1 is no occurrence of the same event.
       writeSyncTables(s, {syncState("calendar", "u1", "/cal/a.ics"),
                           syncState("calendar", "u2/2026-01-05", "/cal/a.ics", true),
                           syncState("cards", "u3", "/cal/a.ics")});
     },
     Eq("SYNC.DB, Href /cal/a.ics: 2 states of the calendar name this href")},
    {"MissingTable", [](table::TableSpace& s) { ASSERT_TRUE(s.remove("WED.DB")); },
     Eq("WED.DB: the table is missing")},
    {"TableOfOtherFields",
     [](table::TableSpace& s) {
       ASSERT_TRUE(s.remove("SAT.DB"));
       ASSERT_TRUE(s.create("SAT.DB", {{{"TaskNo", FieldType::Number, 0}}, 0}));
     },
     Eq("SAT.DB: the table does not have the fields and key Almanor expects")},
};

class DamagedFolder : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFolder, HasOneFindingNamingFileAndRecord) {
  testing::TempFolder dir;
  seedCleanFolder(dir.path());
  {
    // The space ends with this block, so the files are closed before onFiles writes to them, and
    // the check below opens them afresh.
    table::TableSpace space(dir.path());
    GetParam().apply(space);
  }
  // Entries without a file step leave this function empty, and calling an empty std::function
  // throws.
  if (GetParam().onFiles) GetParam().onFiles(dir.path());
  table::TableSpace space(dir.path());
  // A list of one matcher demands exactly one finding. As the untouched folder has none, that
  // finding must come from the damage applied.
  EXPECT_THAT(describedFindings(space), ElementsAre(GetParam().finding));
}

INSTANTIATE_TEST_SUITE_P(DataCheck, DamagedFolder, ::testing::ValuesIn(kDamages),
                         [](const auto& test) { return std::string(test.param.name); });

// What a sync leaves for its next run: a state whose record was removed here
// (the next run removes it on the server), occurrences of one recurring
// event sharing its href.
TEST(DataCheck, PendingSyncChangesAreNoFinding) {
  testing::TempFolder dir;
  seedCleanFolder(dir.path());
  table::TableSpace space(dir.path());
  // The two weekly states may share an href because both are occurrences and their UIDs agree up
  // to the slash. The UID "removed-here" stands once in each collection, which is no clash either.
  writeSyncTables(space, {syncState("calendar", "removed-here", "/cal/removed.ics"),
                          syncState("calendar", "weekly/2026-01-05", "/cal/weekly.ics", true),
                          syncState("calendar", "weekly/2026-01-12", "/cal/weekly.ics", true),
                          syncState("cards", "removed-here", "/cards/removed.vcf")});
  EXPECT_THAT(describedFindings(space), IsEmpty());
}

// Week tables that the planner brings up to date at its next rebuild: the
// reports form stores a week without one, a companion changes DIARY.DB.
TEST(DataCheck, WeekTablesBehindTheStoredWeekOrTheDiaryAreNoFinding) {
  // Each state is applied to a folder copy of its own, so none of them builds on the one before.
  const std::pair<const char*, std::function<void(table::TableSpace&)>> states[] = {
      {"a week stored by a form",
       [](table::TableSpace& s) { setField(s, "VAR.DB", 1, "WeekEndingDate", day("1994-08-28")); }},
      {"no week stored",
       [](table::TableSpace& s) { setField(s, "VAR.DB", 1, "WeekEndingDate", Value()); }},
      {"an appointment added",
       [](table::TableSpace& s) {
         insert(s, "DIARY.DB", appointment("1994-08-17", "", "Dentist", 9));
         // The new appointment has TaskNo 9, so the counter moves up from 8 with it; left behind,
         // it would be a finding about VAR.DB and hide what is tested here.
         setField(s, "VAR.DB", 1, "LastTaskNo", Value::number(9));
       }},
      {"an appointment renamed and one moved",
       [](table::TableSpace& s) {
         // The week tables keep the old name and the old day, yet their rows still fit the digest
         // of what the rebuild read. That separates a table merely behind the diary from one that
         // was altered.
         setField(s, "DIARY.DB", 2, "Name", Value::alpha("Called"));
         setField(s, "DIARY.DB", 4, "Date", day("1994-08-20"));
       }},
      {"the week rebuilt for another week than the stored one",
       [](table::TableSpace& s) {
         // VAR.DB still stores 21 August while the week tables are now stamped for the 14th. They
         // agree with one another, and that is what counts.
         const Date sunday = *day("1994-08-14").asDate();
         ASSERT_TRUE(
             tables::rebuildWeekTables(s, tables::Week{sunday}, tables::DiaryWalk::Seek).status);
       }},
  };
  for (const auto& [name, apply] : states) {
    testing::TempFolder dir;
    seedCleanFolder(dir.path());
    table::TableSpace space(dir.path());
    apply(space);
    EXPECT_THAT(describedFindings(space), IsEmpty()) << name;
  }
}

TEST(DataCheck, AMissingFolderIsAFindingAndStaysMissing) {
  testing::TempFolder dir;
  table::TableSpace space(dir.path() / "gone");
  EXPECT_THAT(describedFindings(space),
              ElementsAre((dir.path() / "gone").string() + ": the data folder does not exist"));
  // Looked at after the check, since opening a data folder could easily create it, and a check
  // must leave things as they were.
  EXPECT_FALSE(fs::exists(dir.path() / "gone"));
}

TEST(DataCheck, ManyBadRecordsListTheFirstFewAndCountTheRest) {
  testing::TempFolder dir;
  seedCleanFolder(dir.path());
  table::TableSpace space(dir.path());
  // The numbers run from -1 to -25, so none of them raises the highest TaskNo and the counter in
  // VAR.DB stays right.
  for (int i = 1; i <= 25; ++i) insert(space, "CHORE.DB", toDo(Value(), "3", "Unnumbered", -i));
  const auto lines = describedFindings(space);
  // Of the 25 bad records 20 are listed one by one, and one closing line counts the other 5, which
  // makes 21.
  ASSERT_EQ(lines.size(), 21u);
  // Among the unfinished items the blank rank and rank "1" come first, as records 1 and 2, so the
  // new ones of rank "3" start at record 3. They differ in TaskNo alone, and -25 is the lowest.
  EXPECT_EQ(lines.front(), "CHORE.DB, record 3: TaskNo -25 is not a whole number above 0");
  EXPECT_EQ(lines.back(), "CHORE.DB: 5 more problems like these");
}

TEST(DataCheck, ChangesNoFileAndWorksOnTablesInUse) {
  testing::TempFolder dir;
  seedCleanFolder(dir.path());
  damageRecordsPage(dir.path() / "DIARY.DB");
  fs::remove(dir.path() / "MON.DB");
  // Taken after the damage, so the comparison at the end shows what the check did and not what the
  // test did.
  const auto before = filesOf(dir.path());
  {
    table::TableSpace space(dir.path());
    auto chore = space.open("CHORE.DB");  // held open, as the planner holds it
    ASSERT_TRUE(chore);
    const auto first = describedFindings(space);
    EXPECT_THAT(first, ElementsAre(StartsWith("DIARY.DB: The table DIARY.DB is damaged ("),
                                   Eq("MON.DB: the table is missing")));
    // The second run in the same space must give the same lines, so the first has neither mended
    // anything nor left a state behind that alters the answer.
    EXPECT_EQ(describedFindings(space), first);
  }
  // Compared once the space is closed, so a write made as late as on closing would show, as would
  // an extra file left in the folder.
  EXPECT_THAT(changedFiles(before, filesOf(dir.path())), IsEmpty());
}

}  // namespace
}  // namespace almanor::tables
