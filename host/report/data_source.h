#pragma once
// Where a report's rows come from: a table's definition and its records in
// table order. The table space serves a running report; tests hand in rows.

#include <string>
#include <string_view>
#include <vector>

#include "host/core/result.h"
#include "host/table/table_def.h"

namespace almanor::report {

struct TableData {
  std::string name;
  table::TableDef definition;
  std::vector<table::Record> records;
};

class DataSource {
 public:
  virtual ~DataSource() = default;
  virtual Result<TableData> load(std::string_view table) = 0;
};

}  // namespace almanor::report
