// The planner window's rebuild of the week tables and its week switch,
// driven through the form engine on the real alm.FDL, with DIARY.DB at
// 1000, 100000 and 1000000 appointments (three a day from 1 January 1990).
// Both must cost the same whatever the size of the table.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/alm/tables/system_tables.h"
#include "host/core/clock.h"
#include "host/form/engine.h"
#include "host/form/form_modules.h"
#include "host/form/user_interface.h"
#include "host/table/table.h"
#include "host/table/table_space.h"

namespace almanor {
namespace {

namespace fs = std::filesystem;

constexpr int kPerDay = 3;
const Date kFirstDay = *Date::fromYmd(1990, 1, 1);
// Inside the first 333 days, so every size has the same weeks there.
const Date kToday = *Date::fromYmd(1990, 8, 16);
const Date kThisWeek = *Date::fromYmd(1990, 8, 15);
const Date kNextWeek = *Date::fromYmd(1990, 8, 22);

// Shows nothing and answers every question with "Cancel".
class QuietUi final : public form::UserInterface {
 public:
  void msgStop(std::string_view, std::string_view) override {}
  void msgInfo(std::string_view, std::string_view) override {}
  std::string msgYesNoCancel(std::string_view, std::string_view) override { return "Cancel"; }
  void message(std::string_view text) override { status_ = text; }
  std::string current() const override { return status_; }

 private:
  std::string status_;
};

// The stand-in companions built by the tests, beside the program's folder.
fs::path formDirectory() {
  const fs::path fixtures = fs::read_symlink("/proc/self/exe").parent_path().parent_path() /
                            "tests" / "alm" / "forms";
  return fs::exists(fixtures / "alm.FDL") ? fixtures : form::FormModules::defaultDirectory();
}

// A data directory whose DIARY.DB holds `size` appointments; kept in the
// temporary folder between runs.
fs::path dataDirectory(std::int64_t size) {
  const fs::path dir = fs::temp_directory_path() / ("alm-bench-" + std::to_string(size));
  {
    table::TableSpace space(dir);
    if (space.exists("DIARY.DB")) {
      auto diary = space.open("DIARY.DB");
      if (diary && (*diary)->count() == size) return dir;
    }
  }
  fs::remove_all(dir);
  fs::create_directories(dir);
  table::TableSpace space(dir);
  if (!tables::setUpDataDirectory(space)) std::abort();
  auto diary = space.open("DIARY.DB");
  if (!diary) std::abort();
  std::vector<table::Record> chunk;
  for (std::int64_t n = 0; n < size; ++n) {
    chunk.push_back({Value::date(kFirstDay + n / kPerDay), Value::alpha(std::to_string(n % kPerDay)),
                     Value::alpha("Appointment " + std::to_string(n)),
                     Value::number(static_cast<double>(n + 1)), Value(), Value(), Value()});
    if (chunk.size() == 10000 || n + 1 == size) {
      if (!(*diary)->insertAll(chunk)) std::abort();
      chunk.clear();
    }
  }
  return dir;
}

// The planner window running on one data directory.
struct Planner {
  explicit Planner(std::int64_t size)
      : space(dataDirectory(size)), clock(kToday), modules(formDirectory()),
        engine(space, clock, modules, ui) {
    auto opened = engine.open("alm.FDL");
    if (!opened) std::abort();
    window = *opened;
  }
  table::TableSpace space;
  FixedClock clock;
  form::FormModules modules;
  QuietUi ui;
  form::Engine engine;
  form::FormHandle window;
};

Planner& planner(std::int64_t size) {
  static std::map<std::int64_t, std::unique_ptr<Planner>> planners;
  auto& p = planners[size];
  if (!p) p = std::make_unique<Planner>(size);
  return *p;
}

void BM_DiaryUpdate(benchmark::State& state) {
  Planner& p = planner(state.range(0));
  for (auto _ : state) p.window.call("DiaryUpdate");
}

void BM_WeekSwitch(benchmark::State& state) {
  Planner& p = planner(state.range(0));
  bool next = true;
  for (auto _ : state) {
    p.window.call("DiarySyncToEOW", {Value::date(next ? kNextWeek : kThisWeek)});
    next = !next;
  }
}

BENCHMARK(BM_DiaryUpdate)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekSwitch)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace almanor
