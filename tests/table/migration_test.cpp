// Files of an earlier format are brought to the current one when they open:
// every record kept, in the same order; a file that cannot be brought over
// is left byte for byte. A definition that gained trailing fields is taken
// over with the new fields blank.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

#include "host/core/date_text.h"
#include "host/table/table.h"
#include "host/table/table_space.h"
#include "planner/tables/data_check.h"
#include "planner/tables/system_tables.h"
#include "tests/support/temp_folder.h"
#include "tests/table/format1_fixture.h"

namespace almanor::table {
namespace {

namespace fs = std::filesystem;

// Every table of the folder, in name order, as format1.expected lists them:
// the fields of the format, without the UID and Modified added since.
std::string dump(TableSpace& space) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(space.directory())) {
    if (entry.path().extension() == ".DB") names.insert(entry.path().filename().string());
  }
  std::string out;
  for (const std::string& name : names) {
    out += "== " + name + "\n";
    auto table = space.open(name);
    if (!table) return out + table.error().message;
    Status read = (*table)->forEach([&](RecordId, const Record& record) {
      const TableDef& def = (*table)->definition();
      for (std::size_t i = 0; i < record.size(); ++i) {
        if (def.fields[i].name == tables::kUidField || def.fields[i].name == tables::kModifiedField)
          continue;
        const auto day = record[i].asDate();
        out += (i > 0 ? "|" : "") + (day ? formatDate(*day, DateFormat::Iso) : record[i].toText());
      }
      out += "\n";
      return Status();
    });
    if (!read) return out + read.error().message;
  }
  return out;
}

std::int64_t versionOf(const fs::path& file) {
  sqlite3* db = nullptr;
  std::int64_t version = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT version FROM almanor_table", -1, &st, nullptr);
    if (st && sqlite3_step(st) == SQLITE_ROW) version = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return version;
}

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void runSql(const fs::path& file, const char* sqlText) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sqlText, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST(Migration, AFirstFormatFolderOpensWithEveryRecordInItsPlace) {
  testing::TempFolder dir;
  testing::copyFormat1(dir.path());
  {
    TableSpace space(dir.path());
    EXPECT_EQ(dump(space), testing::format1Records());
    const auto setUpTime =
        std::chrono::sys_days{std::chrono::year{2026} / 1 / 5} + std::chrono::hours{9};
    ASSERT_TRUE(tables::setUpDataDirectory(space, [&] { return setUpTime; }));
    EXPECT_EQ(dump(space), testing::format1Records());
    // Each record gained a UID of its own and the time of the set-up.
    std::set<std::string> uids;
    std::size_t identified = 0;
    for (std::string_view file : tables::kIdentified) {
      auto table = *space.open(file);
      const std::size_t uid = *table->definition().fieldIndex(tables::kUidField);
      const std::size_t modified = *table->definition().fieldIndex(tables::kModifiedField);
      ASSERT_TRUE(table->forEach([&](RecordId, const Record& record) {
        const std::string text = record[uid].toText();
        EXPECT_EQ(text.size(), 36u) << file;
        EXPECT_EQ(text[14], '4') << text;
        uids.insert(text);
        ++identified;
        EXPECT_EQ(record[modified].toText(), "20260105T090000Z") << file;
        return Status();
      }));
    }
    EXPECT_EQ(uids.size(), identified);
    EXPECT_EQ(identified, 13u);
    // (The fixture's WED.DB holds rows that no rebuild wrote.)
    for (const tables::Finding& finding : tables::checkDataFolder(space)) {
      EXPECT_EQ(finding.file, "WED.DB") << describe(finding);
    }
    for (const tables::SystemTable& t : tables::systemTables()) {
      auto table = space.open(t.file);
      ASSERT_TRUE(table) << t.file;
      EXPECT_TRUE((*table)->quickCheck()) << t.file;
      EXPECT_TRUE((*table)->definition() == t.definition) << t.file;
    }
    // Writes go on in the new format: a record between two others of an
    // unkeyed table, a key that ties without regard to case.
    auto wed = *space.open("WED.DB");
    ASSERT_TRUE(wed->insert({Value::number(2), Value::alpha("Lunch")}, 0));
    EXPECT_EQ(wed->read(*wed->first())->at(1).toText(), "Lunch");
    auto diary = *space.open("DIARY.DB");
    const Record tie{Value::date(*Date::fromYmd(1994, 8, 16)),
                     Value::alpha("a"),
                     Value::alpha("ADAMS LUNCH"),
                     Value::number(11),
                     Value(),
                     Value(),
                     Value(),
                     Value(),
                     Value()};
    ASSERT_TRUE(diary->insert(tie));
    EXPECT_EQ(
        diary->read(*diary->next(*diary->next(*diary->next(*diary->first()))))->at(2).toText(),
        "ADAMS LUNCH");
  }
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    EXPECT_EQ(versionOf(entry.path()), 2) << entry.path().filename();
  }
}

// What keeps a file from being brought over: the new order's key function
// refuses a value, two records that format 1 held apart by a stale order
// now share one key, or the file cannot be written.
TEST(Migration, AFileThatCannotBeBroughtOverIsLeftByteForByte) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
  };
  const Case cases[] = {
      {"a date that is no date",
       [](const fs::path& f) {
         runSql(f, "UPDATE records SET \"Date\" = 'soon' WHERE \"TaskNo\" = 4");
       }},
      {"two records with one key",
       [](const fs::path& f) {
         runSql(
             f,
             "UPDATE records SET \"Date\" = '1994-08-16', \"Rank\" = 'A', \"Name\" = 'adams lunch',"
             " \"TaskNo\" = 2 WHERE \"TaskNo\" = 3");
       }},
      {"a file that cannot be written",
       [](const fs::path& f) {
         fs::permissions(f, fs::perms::owner_read | fs::perms::group_read);
       }},
  };
  for (const Case& c : cases) {
    if (std::string_view(c.what) == "a file that cannot be written" && ::geteuid() == 0) continue;
    testing::TempFolder dir;
    testing::copyFormat1(dir.path());
    const fs::path file = dir.path() / "DIARY.DB";
    c.spoil(file);
    const std::string before = bytesOf(file);
    {
      TableSpace space(dir.path());
      auto opened = space.open("DIARY.DB");
      ASSERT_FALSE(opened) << c.what;
      EXPECT_NE(opened.error().message.find("DIARY.DB"), std::string::npos)
          << opened.error().message;
    }
    EXPECT_EQ(bytesOf(file), before) << c.what;
    EXPECT_EQ(versionOf(file), 1) << c.what;
  }
}

// The check of a data folder only reads: it names each table of the first
// format and brings none over.
TEST(Migration, ACheckLeavesAFirstFormatFolderAsItIs) {
  testing::TempFolder dir;
  testing::copyFormat1(dir.path());
  {
    TableSpace space(dir.path(), TableSpace::OlderFormats::Refuse);
    std::set<std::string> named;
    for (const tables::Finding& finding : tables::checkDataFolder(space)) {
      if (finding.problem.find("earlier version of Almanor") != std::string::npos) {
        named.insert(finding.file);
      }
    }
    EXPECT_EQ(named.size(), tables::systemTables().size());
  }
  for (const tables::SystemTable& t : tables::systemTables()) {
    const fs::path file = dir.path() / t.file;
    EXPECT_TRUE(bytesOf(file) == bytesOf(testing::kFormat1Folder / t.file)) << t.file;
  }
}

TEST(Migration, ATableMissingTrailingFieldsGainsThemBlank) {
  testing::TempFolder dir;
  TableSpace space(dir.path());
  // DIARY.DB before Notes, UID and Modified.
  TableDef older = tables::definitionOf("DIARY.DB");
  older.fields.resize(older.fields.size() - 3);
  ASSERT_TRUE(space.create("DIARY.DB", older));
  const Record kept{Value::date(*Date::fromYmd(1994, 8, 16)),
                    Value::alpha("1"),
                    Value::alpha("Dentist"),
                    Value::number(1),
                    Value(),
                    Value::memo("<p>X-rays</p>")};
  {
    auto diary = *space.open("DIARY.DB");
    ASSERT_TRUE(diary->insert(kept));
    TableDef other = tables::definitionOf("DIARY.DB");
    other.fields[2].size = 60;
    EXPECT_FALSE(diary->adopt(other));
    EXPECT_TRUE(diary->definition() == older);
  }
  ASSERT_TRUE(tables::setUpDataDirectory(space));
  auto diary = *space.open("DIARY.DB");
  EXPECT_TRUE(diary->definition() == tables::definitionOf("DIARY.DB"));
  const RecordId id = *diary->first();
  Record expected = *diary->read(id);
  const std::size_t notes = kept.size();
  EXPECT_EQ(Record(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(kept.size())),
            kept);
  EXPECT_TRUE(expected[notes].isBlank());       // the new field, blank
  EXPECT_FALSE(expected[notes + 1].isBlank());  // the UID the set-up gave it
  expected[notes] = Value::memo("<p>Ask about the bill</p>");
  ASSERT_TRUE(diary->update(id, expected));
  EXPECT_EQ(diary->read(id)->at(notes), expected[notes]);
  EXPECT_TRUE(diary->quickCheck());
}

}  // namespace
}  // namespace almanor::table
