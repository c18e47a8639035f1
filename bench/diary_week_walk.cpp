// Finding and walking one week of appointments costs the same in a small
// and a very large DIARY.DB: opening a cursor, qlocate and each nextRecord
// are index steps, never a read of the whole table.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "forms/alm/tables/system_tables.h"
#include "host/table/table.h"
#include "host/table/tcursor.h"

namespace {

using namespace almanor;
namespace fs = std::filesystem;

constexpr int kPerDay = 3;
const Date kFirstDay = *Date::fromYmd(1900, 1, 1);  // a Monday

// A DIARY.DB of `records` appointments, three a day from 1 January 1900 on,
// built once in the temporary directory and kept for later runs.
fs::path diaryOf(std::int64_t records) {
  const fs::path dir = fs::temp_directory_path() / "almanor-bench" / ("diary-" + std::to_string(records));
  {
    table::TableSpace space(dir);
    auto existing = space.open("DIARY.DB");
    if (existing && (*existing)->count() == records) return dir;
  }
  fs::remove_all(dir);
  fs::create_directories(dir);
  table::TableSpace space(dir);
  if (!space.create("DIARY.DB", tables::definitionOf("DIARY.DB"))) return dir;
  auto diary = *space.open("DIARY.DB");
  std::vector<table::Record> chunk;
  for (std::int64_t i = 0; i < records; ++i) {
    const Date day = kFirstDay + i / kPerDay;
    chunk.push_back({Value::date(day), Value::alpha(std::string(1, static_cast<char>('A' + i % kPerDay))),
                     Value::alpha("Appointment " + std::to_string(i)), Value::number(static_cast<double>(i + 1)),
                     Value::date(day - 30), Value(), Value()});
    if (chunk.size() == 50000 || i + 1 == records) {
      if (!diary->insertAll(chunk)) return dir;
      chunk.clear();
    }
  }
  return dir;
}

void BM_DiaryWeekWalk(benchmark::State& state) {
  const std::int64_t records = state.range(0);
  const fs::path dir = diaryOf(records);
  table::TableSpace space(dir);
  const std::int64_t weeks = records / kPerDay / 7;
  std::mt19937 random(42);
  std::uniform_int_distribution<std::int64_t> anyWeek(0, weeks - 1);
  std::int64_t walked = 0;
  for (auto _ : state) {
    const Date monday = kFirstDay + 7 * anyWeek(random);
    const Date sunday = monday + 6;
    table::TCursor cursor;
    if (!cursor.open(space, "DIARY.DB") || !cursor.qlocate(Value::date(monday))) {
      state.SkipWithError("DIARY.DB could not be opened or searched");
      return;
    }
    do {
      if (*cursor.field("Date")->asDate() > sunday) break;
      ++walked;
    } while (cursor.nextRecord());
  }
  state.counters["records/week"] = benchmark::Counter(static_cast<double>(walked) / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_DiaryWeekWalk)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
