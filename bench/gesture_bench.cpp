// The planner's gestures in this process, on the real forms: switching the
// week, opening an appointment from a day list and posting a change to it;
// each beside the floor doing the same data work in plain SQLite.

#include <array>
#include <cctype>
#include <functional>
#include <optional>

#include "bench/bench_days.h"
#include "bench/bench_rows.h"
#include "bench/benchmarks.h"
#include "bench/floor_db.h"
#include "bench/workbench.h"
#include "host/table/table.h"

namespace almanor::bench {
namespace {

constexpr benchmark::IterationCount kGestureRuns = 50;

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
  const table::TableDef& fields = (*diary)->definition();
  const auto name = fields.fieldIndex("Name");
  const auto taskNo = fields.fieldIndex("TaskNo");
  if (!name || !taskNo) return fail("DIARY.DB has no Name or no TaskNo");
  for (Date day = benchMonday(); day <= benchSunday(); day = day + 1) {
    const auto id = (*diary)->seek(Value::date(day));
    if (!id) continue;
    auto record = (*diary)->read(*id);
    if (!record) return record.error();
    return Target{day, std::string((*record)[*name].text().value_or("")),
                  static_cast<std::int64_t>((*record)[*taskNo].number().value_or(0))};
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

std::string inQuotes(const std::string& text) {
  return "\"" + text + "\"";
}

// The name with the case of its first letter turned: a change the table
// stores in the record's place, and the next turn puts it back.
std::string turned(std::string name) {
  for (char& c : name) {
    const auto letter = static_cast<unsigned char>(c);
    if (std::isalpha(letter)) {
      c = static_cast<char>(std::isupper(letter) ? std::tolower(letter) : std::toupper(letter));
      break;
    }
  }
  return name;
}

// The planner of the size, the floor's appointments beside it, and the
// appointment to open and post.
struct Planner {
  PlannerSession* session = nullptr;
  std::optional<FloorDb> floor;
  Target target;
};

std::optional<Planner> planner(benchmark::State& state, Workbench& bench) {
  auto session = bench.planner(state.range(0));
  if (!usable(state, session)) return std::nullopt;
  auto floor = FloorDb::open(bench.data(state.range(0))->floorDiary);
  if (!usable(state, floor)) return std::nullopt;
  auto target = firstOfWeek((*session)->tables());
  if (!usable(state, target)) return std::nullopt;
  return Planner{*session, std::move(*floor), *target};
}

std::optional<FloorStatement> prepared(benchmark::State& state, const FloorDb& floor,
                                       std::string_view sql) {
  auto statement = FloorStatement::prepare(floor, sql);
  if (!usable(state, statement)) return std::nullopt;
  return std::move(*statement);
}

bool read(benchmark::State& state, FloorStatement& statement,
          const std::vector<FloorParam>& params) {
  return usable(state, statement.read(params));
}

// What sets a gesture up or checks it, run with the clock stopped.
bool untimed(benchmark::State& state, const std::function<Status()>& step) {
  state.PauseTiming();
  const bool ran = usable(state, step());
  state.ResumeTiming();
  return ran;
}

bool untimed(benchmark::State& state, PlannerSession& session,
             const std::vector<std::string>& lines) {
  return untimed(state, [&] { return session.run(lines); });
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
  const auto there = weekSwitch(next, false);
  const auto back = weekSwitch(benchMonday(), false);
  for (const auto& lines : {weekSwitch(next, true), weekSwitch(benchMonday(), true)}) {
    if (!usable(state, p->session->run(lines))) return;
  }
  for ([[maybe_unused]] auto _ : state) {
    if (!usable(state, p->session->run(there)) || !usable(state, p->session->run(back))) return;
  }
}

void weekSwitchFloor(benchmark::State& state, Workbench& bench) {
  auto p = planner(state, bench);
  if (!p) return;
  auto days = prepared(state, *p->floor, kFloorDays);
  if (!days) return;
  const std::string weeks[] = {isoDate(benchMonday()), isoDate(benchSunday()),
                               isoDate(benchMonday() + 7), isoDate(benchSunday() + 7)};
  for ([[maybe_unused]] auto _ : state) {
    if (!read(state, *days, {weeks[0], weeks[1]}) || !read(state, *days, {weeks[2], weeks[3]}))
      return;
  }
}

// The focus in another list, then the user's double click on the row: the
// first press stands the appointment form on the record, the second shows it.
const std::vector<std::string> kLeave = {"click Almanor CHORE.ChoreRecord.Name"};
// The appointment form stands on another record before each opening, as
// when the user last opened another appointment: TaskNo 1, in March 2010.
constexpr double kElsewhere = 1;

std::vector<std::string> openLines(const Target& target) {
  const std::string row = "click Almanor " + dayList(target.date) + " 1";
  return {row, row};
}

void openBench(benchmark::State& state, Workbench& bench) {
  auto p = planner(state, bench);
  if (!p) return;
  const auto open = openLines(p->target);
  const std::vector<std::string> shown = {
      "expect active Calendar",
      "expect value Calendar FieldGroup.TaskNo " + std::to_string(p->target.taskNo),
      "click Calendar Close_Button", "expect active Almanor"};
  auto away = [&] {
    return p->session->call("Calendar", "SyncToRec", {Value::number(kElsewhere)});
  };
  for ([[maybe_unused]] auto _ : state) {
    if (!untimed(state, away) || !untimed(state, *p->session, kLeave) ||
        !usable(state, p->session->run(open)) || !untimed(state, *p->session, shown)) {
      return;
    }
  }
}

void openFloor(benchmark::State& state, Workbench& bench) {
  auto p = planner(state, bench);
  if (!p) return;
  auto appointment = prepared(state, *p->floor, kFloorAppointment);
  if (!appointment) return;
  const std::string day = isoDate(p->target.date);
  for ([[maybe_unused]] auto _ : state) {
    if (!read(state, *appointment, {day, p->target.taskNo})) return;
  }
}

// The appointment open in edit mode (which the form keeps from the last
// post), its name changed, Return and "Save changes" Yes, the week shown.
void postBench(benchmark::State& state, Workbench& bench) {
  auto p = planner(state, bench);
  if (!p) return;
  std::vector<std::string> open = kLeave;
  for (const std::string& line : openLines(p->target)) open.push_back(line);
  const std::string row = "Almanor " + dayList(p->target.date) + " 1 ";
  std::string name = p->target.name;
  for ([[maybe_unused]] auto _ : state) {
    name = turned(name);
    if (!untimed(state, *p->session, open)) return;
    if (!p->session->inEditMode("Calendar") &&
        !untimed(state, *p->session, {"key Calendar FieldGroup.Name F9"})) {
      return;
    }
    if (!usable(state,
                p->session->run({"type Calendar FieldGroup.Name " + inQuotes(name),
                                 "answer \"Save changes\" Yes", "click Calendar Close_Button"})) ||
        !untimed(
            state, *p->session,
            {"expect box \"Save changes\" \"Do you want to save your changes to this record?\"",
             "expect active Almanor", "expect value " + row + inQuotes(name)})) {
      return;
    }
  }
}

void postFloor(benchmark::State& state, Workbench& bench) {
  auto p = planner(state, bench);
  if (!p) return;
  auto rename = prepared(state, *p->floor, kFloorRename);
  auto days = prepared(state, *p->floor, kFloorDays);
  if (!rename || !days) return;
  const std::string day = isoDate(p->target.date);
  const std::string monday = isoDate(benchMonday());
  const std::string sunday = isoDate(benchSunday());
  std::string name = p->target.name;
  for ([[maybe_unused]] auto _ : state) {
    name = turned(name);
    if (!usable(state, rename->run({day, p->target.taskNo, name})) ||
        !read(state, *days, {monday, sunday})) {
      return;
    }
  }
}

}  // namespace

void registerGestureBenchmarks(Workbench& bench) {
  registerAtEverySize(bench, "BM_WeekSwitch", weekSwitchBench);
  registerAtEverySize(bench, "BM_WeekSwitch_Floor", weekSwitchFloor);
  // Setting these up and checking them takes longer than they do: a fixed
  // count of runs keeps the untimed part short.
  registerAtEverySize(bench, "BM_OpenAppointment", openBench)->Iterations(kGestureRuns);
  registerAtEverySize(bench, "BM_OpenAppointment_Floor", openFloor);
  registerAtEverySize(bench, "BM_PostAppointment", postBench)->Iterations(kGestureRuns);
  registerAtEverySize(bench, "BM_PostAppointment_Floor", postFloor);
}

}  // namespace almanor::bench
