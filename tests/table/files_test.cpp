// Table files: names, bad and damaged files, delete and rename.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "host/table/table.h"
#include "host/table/table_space.h"
#include "tests/support/temp_folder.h"

namespace almanor::table {
namespace {

namespace fs = std::filesystem;

// There is no key here, which makeTable relies on: its 300 rows repeat only 26 different texts.
const TableDef kNotes{{{"Text", FieldType::Alpha, 200}}, 0};

// Reads in binary so that comparisons are exact. A file that cannot be opened yields no bytes
// rather than an error.
std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  // The stream is a temporary, so the file is flushed and closed by the end of this statement,
  // before a test opens it as a table.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class TableFiles : public ::testing::Test {
 protected:
  // A closed table of several pages.
  void makeTable(const char* file) {
    // A failed ASSERT in a helper returns from the helper only; the calling test runs on.
    ASSERT_TRUE(space.create(file, kNotes));
    auto t = *space.open(file);
    std::vector<Record> rows;
    // 300 texts of 150 characters make 45,000 bytes, enough to spread over several pages, so
    // cutting or garbling the file hits real content.
    for (int i = 0; i < 300; ++i)
      rows.push_back({Value::alpha(std::string(150, static_cast<char>('a' + i % 26)))});
    ASSERT_TRUE(t->insertAll(rows));
  }
  // Checks that opening fails with a message naming both the file and the reason, and that the
  // attempt did not alter a byte.
  void expectRefused(const char* file, const std::string& why) {
    const std::string before = bytesOf(dir.path() / file);
    auto opened = space.open(file);
    ASSERT_FALSE(opened.ok()) << file;
    EXPECT_NE(opened.error().message.find(file), std::string::npos) << opened.error().message;
    EXPECT_NE(opened.error().message.find(why), std::string::npos) << opened.error().message;
    EXPECT_EQ(bytesOf(dir.path() / file), before) << file;
  }

  testing::TempFolder dir;
  TableSpace space{dir.path()};
};

TEST_F(TableFiles, BadFilesAreRefusedAndLeftAsTheyWere) {
  auto missing = space.open("NOPE.DB");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().message.find("NOPE.DB does not exist"), std::string::npos);
  // SQLite creates a missing file by default when it opens one, so a failed open must be shown to
  // leave none behind.
  EXPECT_FALSE(fs::exists(dir.path() / "NOPE.DB"));

  writeBytes(dir.path() / "TEXT.DB", "just some text, not a table\n");
  expectRefused("TEXT.DB", "not an Almanor table");
  writeBytes(dir.path() / "EMPTY.DB", "");
  expectRefused("EMPTY.DB", "not an Almanor table");

  sqlite3* db = nullptr;
  // A valid SQLite database that even has a table called records, but was not made by a
  // TableSpace. The table name alone must not be enough to accept it.
  ASSERT_EQ(sqlite3_open((dir.path() / "OTHER.DB").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE records (x); INSERT INTO records VALUES (1)", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  expectRefused("OTHER.DB", "not an Almanor table");

  makeTable("CUT.DB");
  const std::string whole = bytesOf(dir.path() / "CUT.DB");
  // Half the file keeps the SQLite header but loses pages the database needs, so the reason is
  // damage, not a foreign format.
  writeBytes(dir.path() / "CUT.DB", whole.substr(0, whole.size() / 2));
  expectRefused("CUT.DB", "damaged");

  makeTable("GARBLED.DB");
  std::string garbled = bytesOf(dir.path() / "GARBLED.DB");
  // The first 100 bytes are SQLite's file header and stay intact. The file still passes for a
  // database, while what follows the header up to byte 4096 is overwritten.
  for (std::size_t i = 100; i < 4096; ++i) garbled[i] = static_cast<char>(0xA5);
  writeBytes(dir.path() / "GARBLED.DB", garbled);
  expectRefused("GARBLED.DB", "damaged");

  // A table name is a plain file name within the folder; names with path parts are refused by open
  // and create alike.
  for (const char* name : {"", "../DIARY.DB", "sub/DIARY.DB", ".."}) {
    EXPECT_FALSE(space.open(name).ok()) << name;
    EXPECT_FALSE(space.create(name, kNotes)) << name;
  }
}

TEST_F(TableFiles, AnySqliteClientReadsTheRecords) {
  const TableDef def{{{"Name", FieldType::Alpha, 20},
                      {"Due", FieldType::Date, 0},
                      {"TaskNo", FieldType::Number, 0},
                      {"Qty", FieldType::Short, 0},
                      {"Done", FieldType::Logical, 0},
                      {"Notes", FieldType::Memo, 0}},
                     1};
  ASSERT_TRUE(space.create("MIX.DB", def));
  {
    // The table is held only within this block, so it is released before SQLite opens the file
    // directly.
    auto t = *space.open("MIX.DB");
    ASSERT_TRUE(t->insert({Value::alpha("Dentist"), Value::date(*Date::fromYmd(1994, 8, 16)),
                           Value::number(17), Value::shortInt(3), Value::logical(true),
                           Value::memo("<p>Bring <b>X-rays</b></p>")}));
    ASSERT_TRUE(t->insert({Value::alpha("Blank"), Value(), Value(), Value(), Value(), Value()}));
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir.path() / "MIX.DB").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  // The query spells out the key order in plain SQL: by name without case, then by exact text.
  // "Blank" therefore comes first although it was inserted second.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT * FROM records ORDER BY lower(\"Name\"), \"Name\"", -1,
                               &query, nullptr),
            SQLITE_OK);
  std::vector<std::string> columns, rows;
  for (int i = 0; i < sqlite3_column_count(query); ++i)
    columns.emplace_back(sqlite3_column_name(query, i));
  while (sqlite3_step(query) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < sqlite3_column_count(query); ++i) {
      // SQLite returns a null pointer for NULL, which must be caught before building a string. It
      // also turns the other types into text: the number 17 reads as 17.0, true as 1.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, i));
      row += (i ? "|" : "") + (text ? std::string(text) : "NULL");
    }
    rows.push_back(row);
  }
  sqlite3_finalize(query);
  sqlite3_close(db);
  EXPECT_EQ(columns, (std::vector<std::string>{"Name", "Due", "TaskNo", "Qty", "Done", "Notes"}));
  EXPECT_EQ(rows,
            (std::vector<std::string>{"Blank|NULL|NULL|NULL|NULL|NULL",
                                      "Dentist|1994-08-16|17.0|3|1|<p>Bring <b>X-rays</b></p>"}));
}

TEST_F(TableFiles, NamesResolveWithoutCase) {
  ASSERT_TRUE(space.create("EOW.DB", kNotes));
  EXPECT_TRUE(space.exists("eow.db"));
  // Whatever case the caller uses, the path carries the spelling the file was created with.
  EXPECT_EQ(space.pathOf("Eow.Db")->filename(), "EOW.DB");
  auto a = space.open("eow.db");
  auto b = space.open("EOW.DB");
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(a->get(), b->get());  // one shared table
  EXPECT_FALSE(space.create("eow.db", kNotes));
}

TEST_F(TableFiles, DeleteAndRenameClosedTablesWithTheirCompanions) {
  makeTable("A.DB");
  {
    // While this handle lives the table counts as open, and both delete and rename refuse it.
    auto held = space.open("A.DB");
    EXPECT_FALSE(space.remove("A.DB"));
    EXPECT_FALSE(space.rename("A.DB", "B.DB"));
  }
  writeBytes(dir.path() / "A.DB-journal", "");  // a stray companion goes along
  ASSERT_TRUE(space.rename("a.db", "B.DB"));
  EXPECT_FALSE(fs::exists(dir.path() / "A.DB"));
  EXPECT_FALSE(fs::exists(dir.path() / "A.DB-journal"));
  EXPECT_TRUE(fs::exists(dir.path() / "B.DB-journal"));
  // The handle is a temporary that ends with this check, so B.DB is closed again and can be
  // removed below.
  EXPECT_EQ((*space.open("B.DB"))->count(), 300);

  makeTable("C.DB");
  EXPECT_FALSE(space.rename("C.DB", "B.DB"));  // the target exists
  ASSERT_TRUE(space.remove("B.DB"));
  EXPECT_FALSE(fs::exists(dir.path() / "B.DB"));
  EXPECT_FALSE(fs::exists(dir.path() / "B.DB-journal"));
  EXPECT_FALSE(space.remove("B.DB"));  // nothing left to delete
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename(), "C.DB");  // no -wal or -shm left behind
  }
}

}  // namespace
}  // namespace almanor::table
