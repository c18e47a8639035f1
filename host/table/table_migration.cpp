#include "host/table/table_migration.h"

#include <array>
#include <string>
#include <vector>

#include "host/table/sql_connection.h"
#include "host/table/sql_statement.h"
#include "host/table/sql_transaction.h"
#include "host/table/table_file.h"
#include "host/table/table_schema.h"

namespace almanor::table {
namespace {

Status run(sql::Connection& db, const std::string& sqlText) {
  return db.exec(sqlText.c_str());
}

// Format 1 kept the order in a table of its own, `record_order (k, rid)`:
// the encoded key or the position of each record, and the rowid of its row
// in `records`; and files written before fields could be required lack the
// `required` column of `almanor_fields`. The records are copied in table
// order into a table of the new layout, an unkeyed table's positions with
// them, and the indexes of single fields are made again on it. A row that
// `record_order` did not name was never seen and is not copied.
Status fromFormat1(sql::Connection& db, const TableDef& def) {
  if (!hasRequiredColumn(db)) {
    if (Status s =
            db.exec("ALTER TABLE almanor_fields ADD COLUMN required INTEGER NOT NULL DEFAULT 0");
        !s) {
      return s;
    }
  }
  std::vector<std::string> fieldIndexes;
  {
    auto st = sql::Statement::prepare(db,
                                      "SELECT sql FROM sqlite_master WHERE type = 'index' AND "
                                      "tbl_name = 'records' AND sql IS NOT NULL");
    if (!st) return st.error();
    while (st->step()) fieldIndexes.emplace_back(st->columnText(0));
    if (st->failed()) return st->error();
  }
  const std::string position = def.keyed() ? "" : std::string(kPositionColumn) + ", ";
  const std::string positionFrom = def.keyed() ? "" : "o.k, ";
  const std::string copy = "INSERT INTO almanor_records_2 (" + position + fieldColumns(def) +
                           ") SELECT " + positionFrom + fieldColumns(def, "r.") +
                           " FROM record_order o JOIN records r ON r.rowid = o.rid ORDER BY o.k";
  for (const std::string& step : {createRecordsSql(def, "almanor_records_2"), copy,
                                  std::string("DROP TABLE record_order; DROP TABLE records; ALTER "
                                              "TABLE almanor_records_2 RENAME TO records"),
                                  createOrderIndexSql(def)}) {
    if (Status s = run(db, step); !s) return s;
  }
  for (const std::string& index : fieldIndexes) {
    if (Status s = run(db, index); !s) return s;
  }
  return {};
}

using Step = Status (*)(sql::Connection&, const TableDef&);
// steps[v - 1] takes a file from format v to format v + 1.
constexpr std::array<Step, kFormatVersion - 1> kSteps = {fromFormat1};

}  // namespace

Status migrateTableFile(sql::Connection& db, std::int64_t version, const TableDef& def) {
  if (version < 1) return fail("the file has no format version");
  {
    auto tx = sql::Transaction::begin(db);
    if (!tx) return tx.error();
    for (std::int64_t v = version; v < kFormatVersion; ++v) {
      if (Status s = kSteps[static_cast<std::size_t>(v - 1)](db, def); !s) return s;
    }
    if (Status s = run(db, "UPDATE almanor_table SET version = " + std::to_string(kFormatVersion));
        !s)
      return s;
    if (Status s = tx->commit(); !s) return s;
  }
  // The old layout's pages are free now; giving them back to the system is
  // worth a pass, but a file that keeps them is still whole.
  (void)db.exec("VACUUM");
  return {};
}

}  // namespace almanor::table
