/*
 * Turns a path into a checked, open connection with its definition, and builds new table files.
 * Opening goes from the cheap to the deep: checkHeader reads raw bytes before SQLite is involved,
 * readDefinition compares the stored definition with the real columns, and only then may the file
 * be switched to WAL or migrated. Creation writes the schema under a temporary name and renames it
 * into place. checkDefinition serves both ways, so a definition read back obeys the same rules as
 * a new one.
 */
#include "host/table/table_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "host/table/field_codec.h"
#include "host/table/sql_statement.h"
#include "host/table/sql_transaction.h"
#include "host/table/table_migration.h"
#include "host/table/table_schema.h"

namespace almanor::table {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kApplicationId = 0x416C6D72;  // "Almr"
constexpr std::size_t kHeaderSize = 100;

std::string nameOf(const fs::path& path) {
  return path.filename().string();
}

Error notATable(const fs::path& path) {
  return fail("The file " + nameOf(path) + " is not an Almanor table");
}

Error damaged(const fs::path& path, const std::string& detail) {
  return fail("The table " + nameOf(path) + " is damaged (" + detail + ")");
}

std::uint32_t bigEndian(const std::array<unsigned char, kHeaderSize>& h, std::size_t at,
                        std::size_t n) {
  // Builds the number from the high byte down: the bytes 0x10 0x00 give 0x10, then 0x1000, which
  // is 4096. The caller keeps at + n within the header and n at most 4.
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v = (v << 8) | h[at + i];
  return v;
}

// Checks the database header without SQLite touching the file.
Status checkHeader(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return fail("The table " + nameOf(path) + " does not exist");
  if (!fs::is_regular_file(path, ec)) return notATable(path);
  const auto size = fs::file_size(path, ec);
  std::array<unsigned char, kHeaderSize> h{};
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("The table " + nameOf(path) + " cannot be read");
  in.read(reinterpret_cast<char*>(h.data()), static_cast<std::streamsize>(h.size()));
  // The length is given because the text ends in a zero byte that belongs to the magic; without it
  // the view would stop at 15 characters.
  static constexpr std::string_view kMagic("SQLite format 3\0", 16);
  if (ec || size < kHeaderSize ||
      std::string_view(reinterpret_cast<const char*>(h.data()), 16) != kMagic) {
    return notATable(path);
  }
  if (bigEndian(h, 68, 4) != kApplicationId) return notATable(path);
  // The page count in the header is valid when its change counter matches;
  // a file shorter than that has lost pages.
  std::uint32_t pageSize = bigEndian(h, 16, 2);
  // The two-byte field cannot hold 65536, so SQLite writes 1 for it.
  if (pageSize == 1) pageSize = 65536;
  const bool countValid = bigEndian(h, 24, 4) == bigEndian(h, 92, 4);
  const std::uint64_t pages = bigEndian(h, 28, 4);
  // With 4096-byte pages and a count of 10 the file needs 40960 bytes; 36864 would be refused, a
  // longer file is not. The 64-bit count keeps the product from overflowing.
  if (countValid && size < pages * pageSize) return damaged(path, "the file is cut short");
  return {};
}

Error sqlFailure(const fs::path& path, const sql::Connection& db) {
  // Must run before another call on the connection replaces its last error. The mask drops the
  // extended part of the code: SQLITE_CORRUPT_INDEX is 779, and 779 & 0xFF is 11, SQLITE_CORRUPT.
  const int code = db.lastErrorCode() & 0xFF;
  if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) return damaged(path, db.lastError());
  if (code == SQLITE_ERROR) return notATable(path);  // a missing table or column
  return fail("The table " + nameOf(path) + " cannot be read: " + db.lastError());
}

std::optional<FieldType> typeNamed(std::string_view name) {
  for (FieldType t : {FieldType::Alpha, FieldType::Date, FieldType::Number, FieldType::Short,
                      FieldType::Logical, FieldType::Memo}) {
    if (fieldTypeName(t) == name) return t;
  }
  return std::nullopt;
}

}  // namespace

bool hasRequiredColumn(const sql::Connection& db) {
  auto st = sql::Statement::prepare(
      db, "SELECT 1 FROM pragma_table_info('almanor_fields') WHERE name = 'required'");
  return st && st->step();
}

Result<std::string> readNote(const sql::Connection& db) {
  // Asks the catalogue first, since preparing a SELECT on a missing table would be an error
  // instead of an empty note.
  auto exists = sql::Statement::prepare(
      db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'almanor_note'");
  if (!exists) return exists.error();
  if (!exists->step()) {
    if (exists->failed()) return exists->error();
    return std::string();
  }
  auto st = sql::Statement::prepare(db, "SELECT note FROM almanor_note");
  if (!st) return st.error();
  if (!st->step()) {
    if (st->failed()) return st->error();
    return std::string();
  }
  return std::string(st->columnText(0));
}

// Clearing before inserting keeps the table at one row at most. Outside a transaction a failed
// insert would lose the old note, as the DELETE would already stand.
Status writeNote(sql::Connection& db, std::string_view note) {
  if (Status s = db.exec("CREATE TABLE IF NOT EXISTS almanor_note (note TEXT NOT NULL);"
                         "DELETE FROM almanor_note");
      !s) {
    return s;
  }
  if (note.empty()) return {};
  auto st = sql::Statement::prepare(db, "INSERT INTO almanor_note VALUES (?)");
  if (!st) return st.error();
  return st->bindText(1, note).run();
}

namespace {

struct StoredDefinition {
  TableDef definition;
  std::int64_t version = 0;
};

bool hasOrderIndex(const sql::Connection& db) {
  auto st =
      sql::Statement::prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = '" +
                                      std::string(kOrderIndex) + "' AND tbl_name = 'records'");
  return st && st->step();
}

Result<StoredDefinition> readDefinition(const fs::path& path, const sql::Connection& db) {
  StoredDefinition stored;
  TableDef& def = stored.definition;
  {
    auto st = sql::Statement::prepare(db, "SELECT key_fields, version FROM almanor_table");
    if (!st) return sqlFailure(path, db);
    if (!st->step()) return st->failed() ? sqlFailure(path, db) : notATable(path);
    def.keyFields = static_cast<int>(st->columnInt(0));
    stored.version = st->columnInt(1);
    // Refused before the fields are read, because a later format may have laid them out
    // differently.
    if (stored.version > kFormatVersion) {
      return fail("The table " + nameOf(path) + " was written by a newer version of Almanor");
    }
  }
  // A file written before fields could be required has no column for it.
  const std::string required = hasRequiredColumn(db) ? "required" : "0";
  auto st = sql::Statement::prepare(
      db, "SELECT name, type, size, " + required + " FROM almanor_fields ORDER BY position");
  if (!st) return sqlFailure(path, db);
  while (st->step()) {
    const auto type = typeNamed(st->columnText(1));
    if (!type) return notATable(path);
    def.fields.push_back({std::string(st->columnText(0)), *type, static_cast<int>(st->columnInt(2)),
                          st->columnInt(3) != 0});
  }
  if (st->failed()) return sqlFailure(path, db);
  if (!checkDefinition(def)) return notATable(path);
  // The records table must have exactly these columns, in this order; from
  // format 2 on an unkeyed table's position comes first.
  std::vector<std::string_view> expected;
  // For unkeyed fields A and B, format 2 expects almanor_position, A, B, and format 1 expects just
  // A, B.
  if (stored.version >= 2 && !def.keyed()) expected.push_back(kPositionColumn);
  for (const FieldDef& f : def.fields) expected.push_back(f.name);
  auto columns =
      sql::Statement::prepare(db, "SELECT name FROM pragma_table_info('records') ORDER BY cid");
  if (!columns) return sqlFailure(path, db);
  std::size_t i = 0;
  while (columns->step()) {
    if (i >= expected.size() || columns->columnText(0) != expected[i]) return notATable(path);
    ++i;
  }
  if (columns->failed()) return sqlFailure(path, db);
  if (i != expected.size()) return notATable(path);
  if (stored.version >= 2) {
    if (!hasOrderIndex(db)) return notATable(path);
    return stored;
  }
  // Naming both columns makes the prepare fail when record_order or one of them is missing. An
  // empty table is fine, so the result of step is not used, just failed().
  auto order = sql::Statement::prepare(db, "SELECT k, rid FROM record_order LIMIT 1");
  if (!order) return sqlFailure(path, db);
  order->step();
  if (order->failed()) return sqlFailure(path, db);
  return stored;
}

Status writeSchema(sql::Connection& db, const TableDef& def) {
  auto tx = sql::Transaction::begin(db);
  if (!tx) return tx.error();
  if (Status s = db.exec(
          "CREATE TABLE almanor_table (key_fields INTEGER NOT NULL, version INTEGER NOT NULL);"
          "CREATE TABLE almanor_fields (position INTEGER PRIMARY KEY, name TEXT NOT NULL,"
          " type TEXT NOT NULL, size INTEGER NOT NULL, required INTEGER NOT NULL DEFAULT 0)");
      !s) {
    return s;
  }
  for (const std::string& sqlText : {createRecordsSql(def, "records"), createOrderIndexSql(def)}) {
    if (Status s = db.exec(sqlText.c_str()); !s) return s;
  }
  auto table = sql::Statement::prepare(db, "INSERT INTO almanor_table VALUES (?, ?)");
  if (!table) return table.error();
  if (Status s = table->bindInt(1, def.keyFields).bindInt(2, kFormatVersion).run(); !s) return s;
  auto field = sql::Statement::prepare(db, "INSERT INTO almanor_fields VALUES (?, ?, ?, ?, ?)");
  if (!field) return field.error();
  for (std::size_t i = 0; i < def.fields.size(); ++i) {
    const FieldDef& f = def.fields[i];
    // The statement is reused, and SQLite refuses new bindings on one that has run until it is
    // reset. Positions count from 1, so field 0 is stored as position 1.
    field->reset().bindInt(1, static_cast<std::int64_t>(i + 1)).bindText(2, f.name);
    field->bindText(3, fieldTypeName(f.type)).bindInt(4, f.size).bindInt(5, f.required ? 1 : 0);
    if (Status s = field->run(); !s) return s;
  }
  return tx->commit();
}

// Errors are ignored, since the files are often absent. SQLite could take a leftover journal for
// that of a new file under the same name.
void removeWithCompanions(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  for (const fs::path& c : companionFiles(path)) fs::remove(c, ec);
}

}  // namespace

// A rename or deletion changes the directory, not the file, so the directory itself is what needs
// the fsync. One that cannot be opened is passed over silently.
void syncDirectory(const fs::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::vector<fs::path> companionFiles(const fs::path& path) {
  std::vector<fs::path> out;
  // The order matters: TableSpace::rename takes the first entry as the -wal file and pairs two of
  // these lists by index.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) out.emplace_back(path.string() + suffix);
  return out;
}

Status checkDefinition(const TableDef& def) {
  if (def.fields.empty()) return fail("A table needs at least one field");
  // The negative test must come first, since -1 cast to size_t would be a huge number. A key of
  // all the fields is allowed.
  if (def.keyFields < 0 || static_cast<std::size_t>(def.keyFields) > def.fields.size()) {
    return fail("The key has more fields than the table");
  }
  for (std::size_t i = 0; i < def.fields.size(); ++i) {
    const FieldDef& f = def.fields[i];
    if (f.name.empty()) return fail("A field has no name");
    if (sameName(f.name, kPositionColumn))
      return fail("The name " + f.name + " is kept for the table's order");
    if (f.size < 0 || (f.type == FieldType::Alpha && (f.size < 1 || f.size > 255))) {
      return fail("Field " + f.name + " has a size that does not fit its type");
    }
    if (f.type == FieldType::Memo && i < static_cast<std::size_t>(def.keyFields)) {
      return fail("Field " + f.name + " is a memo and cannot be part of the key");
    }
    // Compares a field with the earlier ones, so a pair is tested once. Name and NAME clash here
    // as they would in CREATE TABLE.
    for (std::size_t j = 0; j < i; ++j) {
      if (sameName(def.fields[j].name, f.name)) return fail("Two fields are named " + f.name);
    }
  }
  return {};
}

Result<OpenedTableFile> openTableFile(const fs::path& path, bool bringOver) {
  if (Status header = checkHeader(path); !header) return header.error();
  auto db = sql::Connection::open(path, false);
  if (!db) return fail("The table " + nameOf(path) + " cannot be opened: " + db.error().message);
  // Until the checks pass, closing must not write into the file.
  sqlite3_db_config(db->get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Statements that use a keyed table's order index need this function, so it is registered before
  // records is touched.
  if (Status s = registerKeyFunction(*db); !s) {
    return fail("The table " + nameOf(path) + " cannot be opened: " + s.error().message);
  }
  auto stored = readDefinition(path, *db);
  if (!stored) return stored.error();
  // Returns while closing still may not checkpoint, which leaves the refused file as it was.
  if (stored->version < kFormatVersion && !bringOver) {
    return fail("The table " + nameOf(path) +
                " was written by an earlier version of Almanor; the planner brings it to the"
                " current format when it next starts");
  }
  // The checks have passed, so closing may again fold the -wal file into the table.
  sqlite3_db_config(db->get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if (Status s = db->exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL"); !s) {
    return fail("The table " + nameOf(path) +
                " cannot be opened for writing: " + s.error().message);
  }
  if (stored->version < kFormatVersion) {
    if (Status s = migrateTableFile(*db, stored->version, stored->definition); !s) {
      return fail("The table " + nameOf(path) +
                  " cannot be brought to the current format: " + s.error().message);
    }
  }
  return OpenedTableFile{std::move(*db), std::move(stored->definition)};
}

Status createTableFile(const fs::path& path, const TableDef& def, bool waitForDisk) {
  if (Status valid = checkDefinition(def); !valid) return valid;
  // The temporary file lies in the same directory, so the rename stays within one file system.
  // stock.db is built as .stock.db.new.
  const fs::path building = path.parent_path() / ("." + path.filename().string() + ".new");
  removeWithCompanions(building);  // left by an earlier interrupted creation
  // The connection closes when the lambda returns, before the rename. That folds the -wal file
  // into the database; renaming while it was open could leave the schema behind in a -wal under
  // the old name.
  Status made = [&]() -> Status {
    auto db = sql::Connection::open(building, true);
    if (!db) return db.error();
    const std::string pragmas =
        "PRAGMA application_id=" + std::to_string(kApplicationId) +
        "; PRAGMA journal_mode=WAL; PRAGMA synchronous=" + (waitForDisk ? "FULL" : "OFF");
    if (Status s = db->exec(pragmas.c_str()); !s) return s;
    if (Status s = registerKeyFunction(*db); !s) return s;
    return writeSchema(*db, def);
  }();
  std::error_code ec;
  // The test keeps an existing table from being replaced, as rename overwrites its target on POSIX
  // systems.
  if (made && !fs::exists(path, ec)) fs::rename(building, path, ec);
  if (!made || ec || fs::exists(building)) {
    removeWithCompanions(building);
    return fail("The table " + nameOf(path) + " could not be created" +
                (made ? std::string(ec ? ": " + ec.message() : ": it exists")
                      : ": " + made.error().message));
  }
  if (waitForDisk) syncDirectory(path.parent_path());
  return {};
}

}  // namespace almanor::table
