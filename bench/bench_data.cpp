/*
 * Fills a planner folder and two plain SQLite files with the same rows, and reuses them while a
 * stamp file still matches. DataShelf::data calls prepare once per size; prepare compares the kept
 * stamp with the one from stampFor and calls build on a mismatch. The fill functions take rows
 * from the generators, add seeded UUIDs and hand each row to a Filling, which writes both sides.
 * The stamp must be written last, so that a build that stops midway is not taken for a finished
 * one.
 */
#include "bench/bench_data.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <system_error>
#include <vector>

#include "bench/bench_rows.h"
#include "bench/floor_db.h"
#include "host/table/table.h"
#include "host/table/table_space.h"
#include "planner/tables/identity.h"
#include "planner/tables/record_of.h"
#include "planner/tables/system_tables.h"

namespace almanor::bench {
namespace {

namespace fs = std::filesystem;

// Raised whenever the rows made change.
constexpr int kRowsVersion = 2;
// Records passed to one insertAll: 1,000,000 appointments go in as 50 chunks, while the 10,000
// cards never fill one and are written by finish().
constexpr std::size_t kChunk = 20000;
constexpr std::string_view kStampFile = "data.stamp";

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// The file's schema and the rows of its definition tables, read without
// writing anything: what changes when the table engine's format does.
Result<std::string> formatOf(const fs::path& file) {
  sqlite3* raw = nullptr;
  // With immutable=1 SQLite takes no locks and does not look for changes, so the file must not be
  // written while this reads it.
  const std::string uri = "file:" + file.string() + "?immutable=1";
  const int opened =
      sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  // SQLite can hand back a handle even when the open fails, so it is owned before the result is
  // checked.
  Connection db(raw, &sqlite3_close);
  if (opened != SQLITE_OK) return fail("Cannot read " + file.string());
  std::string format;
  // Captures nothing, so that it converts to SQLite's C callback; the target string comes through
  // `out`. Values are joined without a separator because the text is only compared, never parsed.
  auto collect = [](void* out, int columns, char** values, char**) {
    for (int i = 0; i < columns; ++i)
      *static_cast<std::string*>(out) += values[i] ? values[i] : "NULL";
    *static_cast<std::string*>(out) += "\n";
    // Any other value would stop the query.
    return 0;
  };
  // The ORDER BY keeps the text independent of the order in which the tables and indexes were
  // created.
  std::vector<std::string> queries = {
      "PRAGMA application_id", "PRAGMA user_version",
      "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name"};
  // Each definition table is looked up first, because a SELECT from a missing one would make the
  // loop below fail the whole read.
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
  // Closing before the check lets an error in writing out the last buffered bytes show in the
  // stream's state.
  out.close();
  if (!out) return fail("Cannot write " + file.string());
  return {};
}

// The time every record of the data was last modified, so that Modified
// holds the same text in the tables and in the floor.
std::chrono::sys_seconds dataWritten() {
  return std::chrono::sys_days{std::chrono::year{2020} / 6 / 1} + std::chrono::hours{9};
}

// Random UUIDs (version 4, as the planner gives a new record) drawn from a
// seeded engine: the same at every build, and spread over the UID's index
// as the planner's are.
class SeededUuids {
 public:
  explicit SeededUuids(std::uint32_t seed) : engine_(seed) {}

  // Two draws make one UUID. The fixed 4 takes the place of bits 12 to 15 of `high`, and 0x8000
  // replaces the top two bits of `low`, so the fourth group runs from 8000 to bfff. The text is 36
  // characters, which fits the buffer with its terminator.
  std::string next() {
    const std::uint64_t high = engine_();
    const std::uint64_t low = engine_();
    char text[40];
    std::snprintf(text, sizeof text, "%08llx-%04llx-4%03llx-%04llx-%012llx",
                  static_cast<unsigned long long>(high >> 32),
                  static_cast<unsigned long long>((high >> 16) & 0xFFFF),
                  static_cast<unsigned long long>(high & 0xFFF),
                  static_cast<unsigned long long>(0x8000 | ((low >> 48) & 0x3FFF)),
                  static_cast<unsigned long long>(low & 0xFFFFFFFFFFFF));
    return text;
  }

 private:
  std::mt19937_64 engine_;
};

Error failed(std::string_view what, const Error& error) {
  return fail(std::string(what) + ": " + error.message);
}

// Writes the same rows into a table, in chunks of one transaction each, and
// into its floor, in one transaction.
class Filling {
 public:
  // BEGIN comes last, so a table that does not open or a statement that does not prepare leaves no
  // transaction open on the floor. The transaction then lasts until finish().
  static Result<Filling> begin(table::TableSpace& space, std::string_view file, FloorDb& floor,
                               std::string_view insert) {
    auto table = space.open(file);
    if (!table) return failed(file, table.error());
    auto statement = FloorStatement::prepare(floor, insert);
    if (!statement) return statement.error();
    if (Status begun = floor.exec("BEGIN"); !begun) return begun.error();
    return Filling(std::string(file), std::move(*table), floor, std::move(*statement));
  }

  // A record of the table from the named fields, and the same row for the floor.
  void add(tables::FieldValues fields, const std::vector<FloorParam>& floorRow) {
    // The first error sticks: later rows are ignored and finish() reports it, so callers need not
    // check each add.
    if (!status_) return;
    auto record = tables::recordOf(file_, fields);
    if (!record) {
      status_ = record.error();
      return;
    }
    status_ = insert_.run(floorRow);
    chunk_.push_back(std::move(*record));
    if (chunk_.size() == kChunk) flush();
  }

  // Writes the last, partly filled chunk. After an error COMMIT is not reached, though chunks
  // already inserted stay in the table.
  Status finish() {
    flush();
    if (!status_) return failed("Filling " + file_, status_.error());
    return floor_.exec("COMMIT");
  }

 private:
  Filling(std::string file, std::shared_ptr<table::Table> table, FloorDb& floor,
          FloorStatement insert)
      : file_(std::move(file)),
        table_(std::move(table)),
        floor_(floor),
        insert_(std::move(insert)) {}

  void flush() {
    if (status_ && !chunk_.empty()) status_ = table_->insertAll(chunk_);
    // Emptied after a failure too, so records of a failed chunk are not tried again.
    chunk_.clear();
  }

  std::string file_;
  std::shared_ptr<table::Table> table_;
  // Held by reference: the FloorDb must outlive the Filling.
  FloorDb& floor_;
  FloorStatement insert_;
  std::vector<table::Record> chunk_;
  Status status_;
};

Status fillAppointments(table::TableSpace& space, FloorDb& floor, std::int64_t count) {
  auto filling = Filling::begin(space, "DIARY.DB", floor, kFloorInsertAppointment);
  if (!filling) return filling.error();
  SeededUuids uids(1);
  // Only the floor's row names Modified; the table's records get the same time from the clock that
  // build passes to the set-up.
  const std::string modified = tables::modifiedText(dataWritten());
  forEachAppointment(count, [&](const Appointment& row) {
    const std::string day = isoDate(row.date);
    // Drawn once per row, so that the table and the floor hold the same UID.
    const std::string uid = uids.next();
    filling->add({{"Date", Value::date(row.date)},
                  {"Rank", Value::alpha(row.rank)},
                  {"Name", Value::alpha(row.name)},
                  {"TaskNo", Value::number(static_cast<double>(row.taskNo))},
                  {"UID", Value::alpha(uid)}},
                 {day, row.rank, row.name, row.taskNo, uid, modified});
  });
  return filling->finish();
}

Status fillCards(table::TableSpace& space, FloorDb& floor) {
  auto filling = Filling::begin(space, "CARD.DB", floor, kFloorInsertCard);
  if (!filling) return filling.error();
  // A seed other than the appointments' gives the cards their own sequence of UUIDs.
  SeededUuids uids(2);
  const std::string modified = tables::modifiedText(dataWritten());
  forEachCard(kCards, [&](const Card& card) {
    const std::string uid = uids.next();
    filling->add({{"Alias", Value::alpha(card.alias)},
                  {"Last", Value::alpha(card.last)},
                  {"First", Value::alpha(card.first)},
                  {"Firm", Value::alpha(card.firm)},
                  {"Phone", Value::alpha(card.phone)},
                  {"Address1", Value::alpha(card.address)},
                  {"City", Value::alpha(card.city)},
                  {"State", Value::alpha(card.state)},
                  {"Zip", Value::alpha(card.zip)},
                  {"UID", Value::alpha(uid)}},
                 {card.alias, card.last, card.first, card.firm, card.phone, card.address, card.city,
                  card.state, card.zip, uid, modified});
  });
  return filling->finish();
}

// The sizes with the tables closed, after a run that did not end (its log
// beside the file) has been folded back in by an open.
BenchData withSizes(BenchData data) {
  {
    // The results of both opens are dropped: a failed one does not fail the call, and the sizes
    // are then those of the files as they lie.
    table::TableSpace space(data.folder);
    (void)space.open("DIARY.DB");
    (void)FloorDb::open(data.floorDiary);
  }
  data.diaryBytes = fileBytes(data.folder / "DIARY.DB");
  data.floorDiaryBytes = fileBytes(data.floorDiary);
  return data;
}

}  // namespace

DataShelf::DataShelf(fs::path root, fs::path layouts)
    : root_(std::move(root)), layouts_(std::move(layouts)) {}

// A failure is kept like a success, so a size that could not be built is not tried again by this
// shelf. The reference stays valid as more sizes are added, since a std::map does not move its
// elements.
const Result<BenchData>& DataShelf::data(std::int64_t appointments) {
  auto found = prepared_.find(appointments);
  if (found == prepared_.end())
    found = prepared_.emplace(appointments, prepare(appointments)).first;
  return found->second;
}

std::map<std::int64_t, const BenchData*> DataShelf::ready() const {
  std::map<std::int64_t, const BenchData*> ready;
  for (const auto& [appointments, data] : prepared_) {
    // Sizes whose preparation failed are left out. The pointers lead into prepared_, so they are
    // good only as long as the shelf.
    if (data) ready.emplace(appointments, &*data);
  }
  return ready;
}

Result<std::string> DataShelf::stampFor(std::int64_t appointments) {
  // The format is learnt once per shelf, by setting up an empty folder and reading its DIARY.DB. A
  // probe folder left by an earlier run is removed first.
  if (!format_) {
    const fs::path probe = root_ / "format-probe";
    std::error_code ignored;
    fs::remove_all(probe, ignored);
    fs::create_directories(probe, ignored);
    {
      table::TableSpace space(probe);
      if (Status set = tables::setUpDataDirectory(space); !set)
        return failed("Set-up", set.error());
    }
    // Read only after the block above has closed the table space, as formatOf needs a file nobody
    // is writing.
    auto format = formatOf(probe / "DIARY.DB");
    fs::remove_all(probe, ignored);
    if (!format) return format.error();
    format_ = *format;
  }
  // For 1,000 appointments the first line is "rows 2, appointments 1000, cards 10000". The format
  // must stay at the end, because prepare tests for it with ends_with.
  return "rows " + std::to_string(kRowsVersion) + ", appointments " + std::to_string(appointments) +
         ", cards " + std::to_string(kCards) + "\n" + *format_;
}

Result<BenchData> DataShelf::prepare(std::int64_t appointments) {
  const fs::path dir = root_ / std::to_string(appointments);
  BenchData data{appointments, dir / "data", dir / "floor-appointments.sqlite",
                 dir / "floor-cards.sqlite"};
  auto stamp = stampFor(appointments);
  if (!stamp) return stamp.error();
  const auto kept = readFile(dir / kStampFile);
  auto format = fs::exists(data.folder / "DIARY.DB") ? formatOf(data.folder / "DIARY.DB")
                                                     : Result<std::string>(fail("none"));
  // The stamp shows what the folder was built from; the format read from DIARY.DB shows what the
  // file is now, which differs if its schema or definitions changed after the build. A file that
  // is missing or cannot be read counts as a mismatch and leads to a rebuild.
  if (kept && format && *kept == *stamp && stamp->ends_with(*format) &&
      fs::exists(data.floorDiary) && fs::exists(data.floorCards)) {
    return withSizes(std::move(data));
  }
  if (Status built = build(data, *stamp); !built) return built.error();
  return withSizes(std::move(data));
}

Status DataShelf::build(const BenchData& data, const std::string& stamp) {
  // The parent holds the floor files and the stamp as well, so removing it clears everything kept
  // for this size.
  const fs::path dir = data.folder.parent_path();
  std::error_code error;
  fs::remove_all(dir, error);
  fs::create_directories(data.folder, error);
  if (error) return fail("Cannot make " + data.folder.string() + ": " + error.message());
  {
    // Every record written is stamped with that time, as the floor's rows are.
    table::TableSpace space(data.folder);
    if (Status set = tables::setUpDataDirectory(space, dataWritten); !set)
      return failed("Set-up", set.error());
    if (Status layouts = tables::addMissingLayouts(space, layouts_); !layouts)
      return layouts.error();
    auto diaryFloor = FloorDb::create(data.floorDiary, kFloorAppointments);
    if (!diaryFloor) return diaryFloor.error();
    if (Status filled = fillAppointments(space, *diaryFloor, data.appointments); !filled)
      return filled.error();
    auto cardFloor = FloorDb::create(data.floorCards, kFloorCards);
    if (!cardFloor) return cardFloor.error();
    if (Status filled = fillCards(space, *cardFloor); !filled) return filled.error();
  }
  {
    // As the program does at start: the TaskNo counter raised past the rows.
    table::TableSpace space(data.folder);
    // The first set-up ran on tables that were still empty, so it could not take the rows' numbers
    // into account.
    if (Status set = tables::setUpDataDirectory(space); !set) return failed("Set-up", set.error());
  }
  return writeFile(dir / kStampFile, stamp);
}

std::uintmax_t fileBytes(const fs::path& file) {
  std::uintmax_t bytes = 0;
  for (const char* suffix : {"", "-wal"}) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file.string() + suffix, error);
    // On an error file_size returns the largest uintmax_t, which must not be added. A missing file
    // therefore counts as 0 bytes.
    if (!error) bytes += size;
  }
  return bytes;
}

}  // namespace almanor::bench
