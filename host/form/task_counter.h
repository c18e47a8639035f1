#pragma once
// The one counter of TaskNo values, LastTaskNo in the one record of VAR.DB:
// appointments and to-do items draw from it, so a number is unique across
// both tables.

#include <string_view>

namespace almanor::table { class TableSpace; }

namespace almanor::form {

class TaskCounter {
 public:
  static constexpr std::string_view kTable = "VAR.DB";
  static constexpr std::string_view kField = "LastTaskNo";

  // Advances the counter and writes it at once; the new number. 0 when
  // VAR.DB cannot be opened or the new value was not written (a number that
  // was not stored is never handed out).
  static double next(table::TableSpace& tables);
};

}  // namespace almanor::form
