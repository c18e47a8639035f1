// almanor-bench-floor-start FILE FIRST LAST: the floor of a cold start, a
// process that opens the floor's appointments and reads the rows of the days
// FIRST .. LAST (ISO dates). Exits 0 when they could be read.

#include <iostream>

#include "bench/floor_db.h"

int main(int argc, char** argv) {
  using namespace almanor::bench;
  if (argc != 4) {
    std::cerr << "usage: almanor-bench-floor-start FILE FIRST LAST\n";
    return 2;
  }
  auto db = FloorDb::open(argv[1]);
  if (!db) {
    std::cerr << db.error().message << "\n";
    return 1;
  }
  auto days = FloorStatement::prepare(*db, kFloorDays);
  auto rows = days ? days->read({std::string_view(argv[2]), std::string_view(argv[3])})
                   : almanor::Result<std::int64_t>(days.error());
  if (!rows) {
    std::cerr << rows.error().message << "\n";
    return 1;
  }
  return 0;
}
