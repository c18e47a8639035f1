/*
 * Draws a number by storing the last one plus one, then reads the field back and hands the number
 * out only if it matches.
 */
#include "host/form/task_counter.h"

#include "host/table/tcursor.h"

namespace almanor::form {

double TaskCounter::next(table::TableSpace& tables) {
  table::TCursor var;
  if (!var.open(tables, kTable) || var.isEmpty()) return 0;
  // A blank counter counts as 0, so the first number drawn is 1.
  const double last = var.field(kField).valueOr(Value()).number().value_or(0);
  if (!var.edit() || !var.setField(kField, Value::number(last + 1)) || !var.endEdit()) return 0;
  const double drawn = var.field(kField).valueOr(Value()).number().value_or(0);
  return drawn == last + 1 ? drawn : 0;
}

}  // namespace almanor::form
