// The appointments are the shared benchmark data's, row for row: a port that
// drew one number differently would give other rows from there on.

#include "bench/bench_rows.h"

#include <gtest/gtest.h>

#include <map>

#include "bench/bench_days.h"

namespace almanor::bench {
namespace {

TEST(BenchRows, AppointmentsAreTheSharedGeneratorsRows) {
  struct Row {
    const char* date;
    const char* rank;
    const char* name;
  };
  // From the shared generator's output at 100,000.
  const std::map<std::int64_t, Row> expected = {
      {1, {"2010-03-15", "4", "18:45 Budget follow-up tax invoice birthday hotel no. 1"}},
      // Cut to the field's 55 characters.
      {2, {"2029-08-05", "2", "16:15 Service interview dinner release flight dentist n"}},
      // Untimed: the text alone.
      {21, {"2020-12-22", "5", "Invoice board budget no. 21"}},
      {807, {"2020-06-18", "6", "17:45 Draft client quarterly demo tax notes dentist not"}},
      {100000, {"2029-11-26", "6", "12:45 Visit board flight car service no. 100000"}},
  };
  std::map<std::int64_t, Appointment> seen;
  int inWeek = 0;
  std::int64_t last = 0;
  forEachAppointment(100000, [&](const Appointment& row) {
    EXPECT_EQ(row.taskNo, last + 1);
    last = row.taskNo;
    if (row.date >= benchMonday() && row.date <= benchSunday()) ++inWeek;
    if (expected.contains(row.taskNo)) seen.emplace(row.taskNo, row);
  });
  for (const auto& [taskNo, row] : expected) {
    ASSERT_TRUE(seen.contains(taskNo)) << taskNo;
    EXPECT_EQ(isoDate(seen.at(taskNo).date), row.date) << taskNo;
    EXPECT_EQ(seen.at(taskNo).rank, row.rank) << taskNo;
    EXPECT_EQ(seen.at(taskNo).name, row.name) << taskNo;
  }
  EXPECT_EQ(inWeek, 94);
}

}  // namespace
}  // namespace almanor::bench
