#pragma once
// The data the scenarios start from: a few appointments in the week of 15
// to 21 August 1994, two open to-do items and the TaskNo counter at 30.

#include "host/table/table_space.h"

namespace almanor::companions {

// Seeds a data folder set up with the system's tables.
void seedDataSet(table::TableSpace& space);

}  // namespace almanor::companions
