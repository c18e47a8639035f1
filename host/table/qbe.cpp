/*
 * Answers a query in one pass over the source table. Records that meet the conditions give a row
 * of their marked fields; the rows are then sorted, freed of doubles and written as a new table.
 * Names are resolved before the first record is read, so an unknown one fails before the answer is
 * touched.
 */
#include "host/table/qbe.h"

#include <algorithm>

#include "host/table/table.h"
#include "host/table/table_space.h"
#include "host/table/table_writer.h"

namespace almanor::table {

Status executeQBE(TableSpace& space, const Query& query, std::string_view answerFile) {
  auto opened = space.open(query.table);
  if (!opened) return opened.error();
  const Table& source = **opened;
  const TableDef& def = source.definition();
  auto indexOf = [&](const std::string& name) -> Result<std::size_t> {
    if (auto i = def.fieldIndex(name)) return *i;
    return fail("The table " + source.fileName() + " has no field named " + name);
  };

  TableDef answer;
  std::vector<std::size_t> marked;
  for (const std::string& name : query.fields) {
    auto i = indexOf(name);
    if (!i) return i.error();
    marked.push_back(*i);
    answer.fields.push_back(def.fields[*i]);
    answer.fields.back().required = false;  // a scratch table, filled only from the source
  }
  std::vector<std::pair<std::size_t, bool>> conditions;  // field, must be blank
  for (const QueryCondition& c : query.conditions) {
    auto i = indexOf(c.field);
    if (!i) return i.error();
    conditions.emplace_back(*i, c.kind == QueryCondition::Kind::Blank);
  }

  std::vector<Record> rows;
  Status read = source.forEach([&](RecordId, const Record& r) {
    for (const auto& [i, blank] : conditions) {
      if (r[i].isBlank() != blank) return Status();
    }
    Record row;
    row.reserve(marked.size());
    for (std::size_t i : marked) row.push_back(r[i]);
    rows.push_back(std::move(row));
    return Status();
  });
  if (!read) return read;
  // Rows read in the order of their first fields often need no sort.
  if (!std::is_sorted(rows.begin(), rows.end())) std::sort(rows.begin(), rows.end());
  // unique() drops only equal neighbours, so it relies on the sort.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  // The rows are copies, so the hold on the source can go before the answer is written, which may
  // bear the same name. `source` and `def` must not be used from here on.
  opened->reset();
  return writeNewTable(space, answerFile, answer, rows);
}

}  // namespace almanor::table
