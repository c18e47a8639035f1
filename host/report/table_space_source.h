#pragma once

#include "host/report/data_source.h"

namespace almanor::table {
class TableSpace;
}

namespace almanor::report {

// Reads tables of a working directory through the table engine.
class TableSpaceSource final : public DataSource {
 public:
  explicit TableSpaceSource(table::TableSpace& space) : space_(space) {}
  Result<TableData> load(std::string_view table) override;

 private:
  table::TableSpace& space_;
};

}  // namespace almanor::report
