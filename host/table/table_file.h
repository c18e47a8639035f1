#pragma once
// A table file: an SQLite database holding the records (table `records`,
// laid out as table_schema.h says), the index that orders them and the
// table's own definition (tables `almanor_table` and `almanor_fields`),
// marked as ours by its application id.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/result.h"
#include "host/table/sql_connection.h"
#include "host/table/table_def.h"

namespace almanor::table {

struct OpenedTableFile {
  sql::Connection connection;
  TableDef definition;
};

// Opens an existing table file. Nothing is written to a file that fails the
// checks: a missing file, one that is not one of our tables, or a damaged one.
// A file of an earlier format is brought to the current one before it is
// handed out (table_migration.h) when `bringOver` is set, else refused; a
// file that is not brought over is left as it was.
Result<OpenedTableFile> openTableFile(const std::filesystem::path& path, bool bringOver);

// Writes a new empty table at `path`, which must not exist. The file appears
// complete or not at all. Unless `waitForDisk` is false (a table that is
// only ever rebuilt), it is on disk when this returns; without it a crash of
// the machine may lose the new file or leave it incomplete.
Status createTableFile(const std::filesystem::path& path, const TableDef& definition,
                       bool waitForDisk = true);

// Whether a definition can be made into a table: named, distinct fields,
// sizes that fit, a key of leading fields that can be ordered.
Status checkDefinition(const TableDef& definition);

// Whether the file's definition has the column that marks required fields
// (files written before fields could be required lack it).
bool hasRequiredColumn(const sql::Connection& db);

// The file's note (table `almanor_note`, at most one row `note`): a short
// text its writer keeps beside the records. Empty for a file without one,
// also for a file written before notes existed, which has no such table.
Result<std::string> readNote(const sql::Connection& db);
// Sets the note (empty removes it), adding the table on first use; runs
// inside the caller's transaction.
Status writeNote(sql::Connection& db, std::string_view note);

// Makes a creation, rename or deletion in `directory` durable.
void syncDirectory(const std::filesystem::path& directory);

// The companion files SQLite may keep beside a database: -wal, -shm, -journal.
std::vector<std::filesystem::path> companionFiles(const std::filesystem::path& path);

}  // namespace almanor::table
