#include "bench/bench_data.h"

#include <sqlite3.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>
#include <vector>

#include "bench/bench_rows.h"
#include "bench/floor_db.h"
#include "forms/alm/tables/system_tables.h"
#include "host/table/table.h"
#include "host/table/table_space.h"

namespace almanor::bench {
namespace {

namespace fs = std::filesystem;

// Raised whenever the rows made change.
constexpr int kRowsVersion = 1;
constexpr std::size_t kChunk = 20000;
constexpr std::string_view kStampFile = "data.stamp";

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// The file's schema and the rows of its definition tables, read without
// writing anything: what changes when the table engine's format does.
Result<std::string> formatOf(const fs::path& file) {
  sqlite3* raw = nullptr;
  const std::string uri = "file:" + file.string() + "?immutable=1";
  const int opened = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  Connection db(raw, &sqlite3_close);
  if (opened != SQLITE_OK) return fail("Cannot read " + file.string());
  std::string format;
  auto collect = [](void* out, int columns, char** values, char**) {
    for (int i = 0; i < columns; ++i) *static_cast<std::string*>(out) += values[i] ? values[i] : "NULL";
    *static_cast<std::string*>(out) += "\n";
    return 0;
  };
  std::vector<std::string> queries = {
      "PRAGMA application_id", "PRAGMA user_version",
      "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name"};
  for (const char* definitionTable : {"almanor_table", "almanor_fields"}) {
    const std::string probe =
        std::string("SELECT 1 FROM sqlite_master WHERE name = '") + definitionTable + "'";
    std::string found;
    sqlite3_exec(db.get(), probe.c_str(), collect, &found, nullptr);
    if (!found.empty()) queries.push_back(std::string("SELECT * FROM ") + definitionTable);
  }
  for (const std::string& query : queries) {
    if (sqlite3_exec(db.get(), query.c_str(), collect, &format, nullptr) != SQLITE_OK) {
      return fail("Cannot read " + file.string() + ": " + sqlite3_errmsg(db.get()));
    }
  }
  return format;
}

Result<std::string> readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("Cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Status writeFile(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) return fail("Cannot write " + file.string());
  return {};
}

Error failed(std::string_view what, const Error& error) {
  return fail(std::string(what) + ": " + error.message);
}

// Fills DIARY.DB and the floor's appointments with the same rows.
Status fillAppointments(table::TableSpace& space, FloorDb& floor, std::int64_t count) {
  auto diary = space.open("DIARY.DB");
  if (!diary) return failed("DIARY.DB", diary.error());
  auto insert = FloorStatement::prepare(floor, kFloorInsertAppointment);
  if (!insert) return insert.error();
  if (Status begun = floor.exec("BEGIN"); !begun) return begun;
  std::vector<table::Record> chunk;
  Status status;
  forEachAppointment(count, [&](const Appointment& row) {
    if (!status) return;
    const std::string day = isoDate(row.date);
    status = insert->run({std::string_view(day), std::string_view(row.rank), std::string_view(row.name),
                          row.taskNo});
    chunk.push_back({Value::date(row.date), Value::alpha(row.rank), Value::alpha(row.name),
                     Value::number(static_cast<double>(row.taskNo)), Value(), Value(), Value()});
    if (status && (chunk.size() == kChunk || row.taskNo == count)) {
      status = (*diary)->insertAll(chunk);
      chunk.clear();
    }
  });
  if (!status) return failed("Filling DIARY.DB", status.error());
  return floor.exec("COMMIT");
}

Status fillCards(table::TableSpace& space, FloorDb& floor) {
  auto cards = space.open("CARD.DB");
  if (!cards) return failed("CARD.DB", cards.error());
  auto insert = FloorStatement::prepare(floor, kFloorInsertCard);
  if (!insert) return insert.error();
  if (Status begun = floor.exec("BEGIN"); !begun) return begun;
  std::vector<table::Record> records;
  Status status;
  forEachCard(kCards, [&](const Card& card) {
    if (status) {
      status = insert->run({std::string_view(card.alias), std::string_view(card.last),
                            std::string_view(card.first), std::string_view(card.firm),
                            std::string_view(card.phone), std::string_view(card.address),
                            std::string_view(card.city), std::string_view(card.state),
                            std::string_view(card.zip)});
    }
    records.push_back({Value::alpha(card.alias), Value::alpha(card.last), Value::alpha(card.first),
                       Value::alpha(card.firm), Value::alpha(card.phone), Value(),
                       Value::alpha(card.address), Value(), Value::alpha(card.city),
                       Value::alpha(card.state), Value::alpha(card.zip), Value()});
  });
  if (status) status = (*cards)->insertAll(records);
  if (!status) return failed("Filling CARD.DB", status.error());
  return floor.exec("COMMIT");
}

BenchData withSizes(BenchData data) {
  data.diaryBytes = fileBytes(data.folder / "DIARY.DB");
  data.floorDiaryBytes = fileBytes(data.floorDiary);
  return data;
}

}  // namespace

DataShelf::DataShelf(fs::path root, fs::path layouts)
    : root_(std::move(root)), layouts_(std::move(layouts)) {}

const Result<BenchData>& DataShelf::data(std::int64_t appointments) {
  auto found = prepared_.find(appointments);
  if (found == prepared_.end()) found = prepared_.emplace(appointments, prepare(appointments)).first;
  return found->second;
}

std::map<std::int64_t, const BenchData*> DataShelf::ready() const {
  std::map<std::int64_t, const BenchData*> ready;
  for (const auto& [appointments, data] : prepared_) {
    if (data) ready.emplace(appointments, &*data);
  }
  return ready;
}

Result<std::string> DataShelf::stampFor(std::int64_t appointments) {
  if (!format_) {
    const fs::path probe = root_ / "format-probe";
    std::error_code ignored;
    fs::remove_all(probe, ignored);
    fs::create_directories(probe, ignored);
    {
      table::TableSpace space(probe);
      if (Status set = tables::setUpDataDirectory(space); !set) return failed("Set-up", set.error());
    }
    auto format = formatOf(probe / "DIARY.DB");
    fs::remove_all(probe, ignored);
    if (!format) return format.error();
    format_ = *format;
  }
  return "rows " + std::to_string(kRowsVersion) + ", appointments " + std::to_string(appointments) +
         ", cards " + std::to_string(kCards) + "\n" + *format_;
}

Result<BenchData> DataShelf::prepare(std::int64_t appointments) {
  const fs::path dir = root_ / std::to_string(appointments);
  BenchData data{appointments, dir / "data", dir / "floor-appointments.sqlite", dir / "floor-cards.sqlite"};
  auto stamp = stampFor(appointments);
  if (!stamp) return stamp.error();
  const auto kept = readFile(dir / kStampFile);
  auto format = fs::exists(data.folder / "DIARY.DB") ? formatOf(data.folder / "DIARY.DB")
                                                     : Result<std::string>(fail("none"));
  if (kept && format && *kept == *stamp && stamp->ends_with(*format) && fs::exists(data.floorDiary) &&
      fs::exists(data.floorCards)) {
    return withSizes(std::move(data));
  }
  if (Status built = build(data, *stamp); !built) return built.error();
  return withSizes(std::move(data));
}

Status DataShelf::build(const BenchData& data, const std::string& stamp) {
  const fs::path dir = data.folder.parent_path();
  std::error_code error;
  fs::remove_all(dir, error);
  fs::create_directories(data.folder, error);
  if (error) return fail("Cannot make " + data.folder.string() + ": " + error.message());
  {
    table::TableSpace space(data.folder);
    if (Status set = tables::setUpDataDirectory(space); !set) return failed("Set-up", set.error());
    if (Status layouts = tables::addMissingLayouts(space, layouts_); !layouts) return layouts.error();
    auto diaryFloor = FloorDb::create(data.floorDiary, kFloorAppointments);
    if (!diaryFloor) return diaryFloor.error();
    if (Status filled = fillAppointments(space, *diaryFloor, data.appointments); !filled) return filled.error();
    auto cardFloor = FloorDb::create(data.floorCards, kFloorCards);
    if (!cardFloor) return cardFloor.error();
    if (Status filled = fillCards(space, *cardFloor); !filled) return filled.error();
  }
  {
    // As the program does at start: the TaskNo counter raised past the rows.
    table::TableSpace space(data.folder);
    if (Status set = tables::setUpDataDirectory(space); !set) return failed("Set-up", set.error());
  }
  return writeFile(dir / kStampFile, stamp);
}

std::uintmax_t fileBytes(const fs::path& file) {
  std::uintmax_t bytes = 0;
  for (const char* suffix : {"", "-wal"}) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file.string() + suffix, error);
    if (!error) bytes += size;
  }
  return bytes;
}

}  // namespace almanor::bench
