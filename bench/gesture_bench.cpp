// The planner's gestures in this process, on the real forms: switching the
// week, opening an appointment from a day list and posting a change to it;
// each beside the floor doing the same data work in plain SQLite.

#include <array>
#include <cctype>
#include <optional>

#include "bench/bench_days.h"
#include "bench/bench_rows.h"
#include "bench/floor_db.h"
#include "bench/benchmarks.h"
#include "bench/workbench.h"
#include "host/table/table.h"

namespace almanor::bench {
namespace {

// The appointment opened and posted: the first of the week in key order,
// so the first row of its day's list.
struct Target {
  Date date;
  std::string name;
  std::int64_t taskNo = 0;
};

Result<Target> firstOfWeek(table::TableSpace& tables) {
  auto diary = tables.open("DIARY.DB");
  if (!diary) return diary.error();
  for (Date day = benchMonday(); day <= benchSunday(); day = day + 1) {
    const auto id = (*diary)->seek(Value::date(day));
    if (!id) continue;
    auto record = (*diary)->read(*id);
    if (!record) return record.error();
    return Target{day, std::string((*record)[2].text().value_or("")),
                  static_cast<std::int64_t>((*record)[3].number().value_or(0))};
  }
  return fail("DIARY.DB holds no appointment in the week of 15 June 2020");
}

// The day list of a weekday in the planner window.
std::string dayList(Date day) {
  static constexpr std::array<std::string_view, 7> kLists = {
      "SUN.SunRecord.Name", "MON.MonRecord.Name", "TUE.TueRecord.Name", "WED.WedRecord.Name",
      "THU.ThuRecord.Name", "FRI.FriRecord.Name", "SAT.SatRecord.Name"};
  return std::string(kLists[static_cast<std::size_t>(day.dowOrd() - 1)]);
}

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

// The name with the case of its first letter turned: a change the table
// stores in the record's place, and the next turn puts it back.
std::string turned(std::string name) {
  for (char& c : name) {
    if (std::isalpha(static_cast<unsigned char>(c))) {
      c = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                      : static_cast<char>(std::toupper(c));
      break;
    }
  }
  return name;
}

// The planner of the size, and the floor's appointments beside it.
struct Planner {
  PlannerSession* session = nullptr;
  std::optional<FloorDb> floor;
};

std::optional<Planner> planner(benchmark::State& state, Workbench& bench) {
  auto session = bench.planner(state.range(0));
  if (!usable(state, session)) return std::nullopt;
  auto floor = FloorDb::open(bench.data(state.range(0))->floorDiary);
  if (!usable(state, floor)) return std::nullopt;
  return Planner{*session, std::move(*floor)};
}

std::optional<FloorStatement> prepared(benchmark::State& state, const FloorDb& floor,
                                       std::string_view sql) {
  auto statement = FloorStatement::prepare(floor, sql);
  if (!usable(state, statement)) return std::nullopt;
  return std::move(*statement);
}

bool read(benchmark::State& state, FloorStatement& statement, const std::vector<FloorParam>& params) {
  auto rows = statement.read(params);
  return usable(state, rows);
}

std::vector<std::string> weekSwitch(Date day, bool checked) {
  std::vector<std::string> lines = {"type Almanor WeekEndingDate " + typedDate(day),
                                    "key Almanor WeekEndingDate Enter"};
  if (checked) lines.push_back("expect value Almanor Mon_day " + std::to_string(day.day()));
  return lines;
}

void weekSwitchBench(benchmark::State& state, Workbench& bench) {
  auto p = planner(state, bench);
  if (!p) return;
  const Date next = benchMonday() + 7;
  auto there = weekSwitch(next, false);
  auto back = weekSwitch(benchMonday(), false);
  for (const auto& lines : {weekSwitch(next, true), weekSwitch(benchMonday(), true)}) {
    if (!usable(state, p->session->run(lines))) return;
  }
  for (auto _ : state) {
    if (!usable(state, p->session->run(there)) || !usable(state, p->session->run(back))) return;
  }
}

void weekSwitchFloor(benchmark::State& state, Workbench& bench) {
  auto floor = FloorDb::open(bench.data(state.range(0))->floorDiary);
  if (!usable(state, floor)) return;
  auto days = prepared(state, *floor, kFloorDays);
  if (!days) return;
  const std::string weeks[] = {isoDate(benchMonday()), isoDate(benchSunday()),
                               isoDate(benchMonday() + 7), isoDate(benchSunday() + 7)};
  for (auto _ : state) {
    if (!read(state, *days, {weeks[0], weeks[1]}) || !read(state, *days, {weeks[2], weeks[3]})) return;
  }
}

// The user's double click on the row: the focus comes from another list,
// so the first press stands the appointment form on the record and the
// second shows it.
std::vector<std::string> openLines(const Target& target) {
  const std::string row = "click Almanor " + dayList(target.date) + " 1";
  return {row, row};
}

Status leaveFor(PlannerSession& session) { return session.run({"click Almanor CHORE.ChoreRecord.Name"}); }

void openBench(benchmark::State& state, Workbench& bench) {
  auto p = planner(state, bench);
  if (!p) return;
  auto target = firstOfWeek(p->session->tables());
  if (!usable(state, target)) return;
  const auto open = openLines(*target);
  const std::vector<std::string> shown = {"expect active Calendar",
                                          "expect value Calendar FieldGroup.TaskNo " +
                                              std::to_string(target->taskNo),
                                          "click Calendar Close_Button", "expect active Almanor"};
  for (auto _ : state) {
    state.PauseTiming();
    if (!usable(state, leaveFor(*p->session))) return;
    state.ResumeTiming();
    if (!usable(state, p->session->run(open))) return;
    state.PauseTiming();
    if (!usable(state, p->session->run(shown))) return;
    state.ResumeTiming();
  }
}

void openFloor(benchmark::State& state, Workbench& bench) {
  auto p = planner(state, bench);
  if (!p) return;
  auto target = firstOfWeek(p->session->tables());
  if (!usable(state, target)) return;
  auto appointment = prepared(state, *p->floor, kFloorAppointment);
  if (!appointment) return;
  const std::string day = isoDate(target->date);
  for (auto _ : state) {
    if (!read(state, *appointment, {day, target->taskNo})) return;
  }
}

void postBench(benchmark::State& state, Workbench& bench) {
  auto p = planner(state, bench);
  if (!p) return;
  auto target = firstOfWeek(p->session->tables());
  if (!usable(state, target)) return;
  const auto open = openLines(*target);
  std::string name = target->name;
  for (auto _ : state) {
    state.PauseTiming();
    name = turned(name);
    if (!usable(state, leaveFor(*p->session)) || !usable(state, p->session->run(open))) return;
    // The form keeps its edit mode from the last post.
    if (!p->session->inEditMode("Calendar") &&
        !usable(state, p->session->run({"key Calendar FieldGroup.Name F9"}))) {
      return;
    }
    state.ResumeTiming();
    if (!usable(state, p->session->run({"type Calendar FieldGroup.Name " + inQuotes(name),
                                        "answer \"Save changes\" Yes", "click Calendar Close_Button"}))) {
      return;
    }
    state.PauseTiming();
    if (!usable(state, p->session->run({"expect box \"Save changes\" \"Do you want to save your changes to this record?\"",
                                        "expect active Almanor",
                                        "expect value Almanor " + dayList(target->date) + " 1 " + inQuotes(name)}))) {
      return;
    }
    state.ResumeTiming();
  }
}

void postFloor(benchmark::State& state, Workbench& bench) {
  auto p = planner(state, bench);
  if (!p) return;
  auto target = firstOfWeek(p->session->tables());
  if (!usable(state, target)) return;
  auto rename = prepared(state, *p->floor, kFloorRename);
  auto days = prepared(state, *p->floor, kFloorDays);
  if (!rename || !days) return;
  const std::string day = isoDate(target->date);
  const std::string monday = isoDate(benchMonday());
  const std::string sunday = isoDate(benchSunday());
  std::string name = target->name;
  for (auto _ : state) {
    name = turned(name);
    if (!usable(state, rename->run({day, target->taskNo, name})) || !read(state, *days, {monday, sunday})) {
      return;
    }
  }
}

}  // namespace

void registerGestureBenchmarks(Workbench& bench) {
  registerAtEverySize(bench, "BM_WeekSwitch", weekSwitchBench);
  registerAtEverySize(bench, "BM_WeekSwitch_Floor", weekSwitchFloor);
  registerAtEverySize(bench, "BM_OpenAppointment", openBench);
  registerAtEverySize(bench, "BM_OpenAppointment_Floor", openFloor);
  registerAtEverySize(bench, "BM_PostAppointment", postBench);
  registerAtEverySize(bench, "BM_PostAppointment_Floor", postFloor);
}

}  // namespace almanor::bench
