#pragma once
// Records of the system's tables built by field name: whoever writes a
// record names the fields it fills, never their positions, so a field added
// or moved in a definition cannot shift a value into another field.

#include <initializer_list>
#include <string_view>
#include <utility>

#include "host/core/result.h"
#include "host/core/value.h"
#include "host/table/table_def.h"

namespace almanor::tables {

// Values by field name; names are matched without regard to case.
using FieldValues = std::initializer_list<std::pair<std::string_view, Value>>;

// A record of the system table `file` ("VAR.DB") with `values` in the
// fields they name, every other field blank. A file that is no system table,
// or a name its definition lacks, is an error naming it.
Result<table::Record> recordOf(std::string_view file, FieldValues values);

// Lays `values` into `record`, a record of the system table `file`, as
// recordOf does; on an error `record` is left as it was.
Status setFields(std::string_view file, table::Record& record, FieldValues values);

}  // namespace almanor::tables
