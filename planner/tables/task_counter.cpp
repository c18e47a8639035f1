/*
 * Draws new TaskNo values from the larger of the stored counter and the highest number in the
 * numbered tables, which it reads afresh on each draw.
 */
#include "planner/tables/task_counter.h"

#include <algorithm>

#include "host/table/table.h"
#include "host/table/table_space.h"
#include "host/table/tcursor.h"

namespace almanor::tables {

double TaskCounter::next(table::TableSpace& tables) {
  table::TCursor var;
  if (!var.open(tables, kTable) || var.isEmpty()) return 0;
  const auto inUse = highestInUse(tables);
  if (!inUse) return 0;
  const double last = var.field(kField).valueOr(Value()).number().value_or(0);
  // With 12 stored and 40 in use this draws 41; with 55 stored it draws 56, even if the record
  // numbered 55 has been removed.
  const double drawn = std::max(last, *inUse) + 1;
  if (!var.edit() || !var.setField(kField, Value::number(drawn)) || !var.endEdit()) return 0;
  // Reads the field back, so the number is returned only if the record now holds it.
  return var.field(kField).valueOr(Value()).number() == drawn ? drawn : 0;
}

Result<double> TaskCounter::highestInUse(table::TableSpace& tables) {
  double highest = 0;
  for (std::string_view file : kNumbered) {
    if (!tables.exists(file)) continue;
    auto table = tables.open(file);
    if (!table) return table.error();
    const auto field = (*table)->definition().fieldIndex(kNumber);
    if (!field)
      return fail("The table " + std::string(file) + " has no field " + std::string(kNumber));
    auto value = (*table)->highest(*field);
    if (!value) return value.error();
    // A blank highest value counts as 0.
    highest = std::max(highest, value->number().value_or(0));
  }
  return highest;
}

}  // namespace almanor::tables
