#pragma once
// Query by example over one table: marked fields, blank / not blank
// conditions, each distinct row once, ordered by the marked fields from left
// to right. The answer replaces any table of that name.

#include <string>
#include <string_view>
#include <vector>

#include "host/core/result.h"

namespace almanor::table {

class TableSpace;

struct QueryCondition {
  enum class Kind { Blank, NotBlank };
  std::string field;
  Kind kind = Kind::Blank;
};

struct Query {
  std::string table;                       // "CHORE.DB"
  std::vector<std::string> fields;         // marked, in answer order
  std::vector<QueryCondition> conditions;  // all must hold
};

Status executeQBE(TableSpace& space, const Query& query, std::string_view answerFile);

}  // namespace almanor::table
