#pragma once

#include <vector>

#include "host/report/data_source.h"

namespace almanor::report {

// Tables held in memory, found by name without regard to case.
class MemorySource final : public DataSource {
 public:
  void add(TableData data);
  Result<TableData> load(std::string_view table) override;

 private:
  std::vector<TableData> tables_;
};

}  // namespace almanor::report
