#pragma once
// The text a report shows for a value in a given format, and the keys by
// which groups break.

#include <string>

#include "host/core/value.h"
#include "host/report/layout.h"

namespace almanor::report {

std::string valueText(const Value& value, ValueFormat format);

// The key of a group for a value of its field: two rows are in one group
// while their keys are equal.
Value groupKey(const Value& value, GroupBy by);

}  // namespace almanor::report
