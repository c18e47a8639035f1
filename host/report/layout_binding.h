#pragma once
// A layout tied to the table it runs on: every field an item or group names is
// found in the master table (or, for lookups, in its own table, whose first
// record gives the value). Names that are not there fail with the file and
// line of the item.

#include <cstddef>
#include <map>

#include "host/core/result.h"
#include "host/core/value.h"
#include "host/report/data_source.h"
#include "host/report/layout.h"

namespace almanor::report {

class LayoutBinding {
 public:
  static Result<LayoutBinding> bind(const Layout& layout, const TableData& master,
                                    DataSource& lookups);

  // The value an item shows for a record of the master table (blank for
  // items that show no field, and for no record).
  Value value(const Item& item, const table::Record* record) const;
  // The group key of a record.
  Value groupKey(const Group& group, const table::Record& record) const;

 private:
  std::map<const Item*, std::size_t> fields_;
  std::map<const Group*, std::size_t> groups_;
  std::map<const Item*, Value> lookups_;
};

}  // namespace almanor::report
