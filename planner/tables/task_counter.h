#pragma once
// The one counter of TaskNo values, LastTaskNo in the one record of VAR.DB:
// appointments and to-do items draw from it, so a number is unique across
// both tables. The counter never hands out a number that a record already
// holds, whatever VAR.DB says (a VAR.DB set back or made anew).

#include <array>
#include <string_view>

#include "host/core/result.h"

namespace almanor::table {
class TableSpace;
}

namespace almanor::tables {

class TaskCounter {
 public:
  static constexpr std::string_view kTable = "VAR.DB";
  static constexpr std::string_view kField = "LastTaskNo";
  // The tables whose records carry a TaskNo, and that field.
  static constexpr std::array<std::string_view, 2> kNumbered = {"DIARY.DB", "CHORE.DB"};
  static constexpr std::string_view kNumber = "TaskNo";

  // Advances the counter past LastTaskNo and past every TaskNo in use, and
  // writes it at once (one write); the new number. 0 when VAR.DB cannot be
  // opened or the new value was not written (a number that was not stored
  // is never handed out), or when a table of numbers cannot be read.
  static double next(table::TableSpace& tables);

  // The highest TaskNo in DIARY.DB and CHORE.DB; 0 when there is none. A
  // table that does not exist holds none; one that cannot be read fails.
  // One index search per table when its TaskNo has an index.
  static Result<double> highestInUse(table::TableSpace& tables);
};

}  // namespace almanor::tables
