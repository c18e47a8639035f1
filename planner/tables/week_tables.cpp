#include "planner/tables/week_tables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/core/date_text.h"
#include "host/table/could_not_open.h"
#include "host/table/table.h"
#include "host/table/table_space.h"
#include "host/table/tcursor.h"
#include "host/table/write_batch.h"
#include "planner/tables/system_tables.h"

namespace almanor::tables {
namespace {

using table::TableSpace;
using table::TCursor;

Status couldNotOpen(std::string_view file) {
  return fail(table::couldNotOpen(file));
}

using WeekRows = std::array<DayRows, 7>;

// Copies the appointment the diary cursor stands on when it lies in the week.
Status copyIfInWeek(const TCursor& diary, Week week, WeekRows& out, bool& pastWeek) {
  auto date = diary.field("Date");
  if (!date) return date.error();
  const std::optional<Date> day = date->asDate();
  pastWeek = day && *day > week.sunday;
  if (!day || !week.contains(*day)) return {};
  auto taskNo = diary.field("TaskNo");
  if (!taskNo) return taskNo.error();
  auto name = diary.field("Name");
  if (!name) return name.error();
  out[static_cast<std::size_t>(weekDayOf(*day).offset)].push_back({*taskNo, *name});
  return {};
}

// At most seven seeks on the date key, then a walk that ends at the first
// record after Sunday: the cost follows the week, not the table.
Status seekAndWalk(TCursor& diary, Week week, WeekRows& out) {
  bool found = false;
  for (const WeekDay& day : weekDays()) {
    if (diary.qlocate(Value::date(week.day(day)))) {
      found = true;
      break;
    }
  }
  if (!found) return {};  // no appointment in the week
  bool pastWeek = false;
  while (!diary.eot()) {
    if (Status s = copyIfInWeek(diary, week, out, pastWeek); !s) return s;
    if (pastWeek || !diary.nextRecord()) break;
  }
  return {};
}

Status scanAll(TCursor& diary, Week week, WeekRows& out) {
  return diary.scan([](const TCursor&) { return true; },
                    [&](TCursor& cursor) {
                      bool pastWeek = false;
                      return copyIfInWeek(cursor, week, out, pastWeek);
                    });
}

// The appointments of the week by weekday, in DIARY.DB order.
Status readWeek(TableSpace& tables, Week week, DiaryWalk walk, WeekRows& out) {
  TCursor diary;
  if (!diary.open(tables, "DIARY.DB")) return couldNotOpen("DIARY.DB");
  Status copied =
      walk == DiaryWalk::Seek ? seekAndWalk(diary, week, out) : scanAll(diary, week, out);
  (void)diary.close();
  return copied;
}

void appendHex(std::string& out, std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = 60; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

constexpr std::string_view kStampStart = "week ending ";
constexpr std::string_view kStampRows = ", rows ";
constexpr std::size_t kIsoDate = 10;
constexpr std::size_t kDigestDigits = 16;

// The day table holds exactly these rows, in this order, under this note:
// reading them costs a fraction of writing them again.
bool holds(const table::Table& dayTable, const std::vector<table::Record>& records,
           std::string_view note) {
  auto stored = dayTable.note();
  if (!stored || *stored != note || dayTable.count() != static_cast<std::int64_t>(records.size()))
    return false;
  std::size_t at = 0;
  bool same = true;
  const Status read = dayTable.forEach([&](table::RecordId, const table::Record& record) {
    same = same && at < records.size() && record == records[at];
    ++at;
    return same ? Status() : fail("differs");
  });
  return read && same && at == records.size();
}

// More changes than this are cheaper to rebuild than to follow one by one.
constexpr std::size_t kMostFollowed = 64;

// Where DIARY.DB's records hold what the week tables copy.
struct DiaryFields {
  std::size_t date, taskNo, name;

  static DiaryFields of(const table::TableDef& diary) {
    return {*diary.fieldIndex("Date"), *diary.fieldIndex("TaskNo"), *diary.fieldIndex("Name")};
  }
  std::optional<Date> dayOf(const table::Record& record) const { return record[date].asDate(); }
  DayRow rowOf(const table::Record& record) const { return {record[taskNo], record[name]}; }
};

Error notHeld(std::string_view dayTable) {
  return fail("The table " + std::string(dayTable) +
              " does not hold the rows DIARY.DB held for its day");
}

// One week table while the changes are followed: its writes join one batch
// that ends with the table's new stamp.
class FollowedDay {
 public:
  FollowedDay(const WeekDay& day, std::shared_ptr<table::Table> rows)
      : day_(day), rows_(std::move(rows)) {}

  // The table's row showing `row`, if it shows it.
  std::optional<table::RecordId> rowShowing(const DayRow& row) const {
    for (auto id = rows_->find(0, row.taskNo); id; id = rows_->find(0, row.taskNo, id)) {
      auto shown = rows_->read(*id);
      if (shown && (*shown)[1] == row.name) return id;
    }
    return std::nullopt;
  }

  Status remove(const DayRow& row) {
    const auto id = rowShowing(row);
    if (!id) return notHeld(day_.table);
    if (Status begun = begin(); !begun) return begun;
    return rows_->remove(*id);
  }

  // `row` after the table's row showing `before`, or first when nothing is before it.
  Status insert(const DayRow& row, const std::optional<DayRow>& before) {
    table::RecordId after = 0;
    if (before) {
      const auto id = rowShowing(*before);
      if (!id) return notHeld(day_.table);
      after = *id;
    }
    if (Status begun = begin(); !begun) return begun;
    auto inserted = rows_->insert({row.taskNo, row.name}, after);
    return inserted ? Status() : Status(inserted.error());
  }

  // The stamp of the rows the table holds now, committed with them.
  Status finish(Week week) {
    if (!batch_) return {};
    DayRows rows;
    Status read = rows_->forEach([&](table::RecordId, const table::Record& record) {
      rows.push_back({record[0], record[1]});
      return Status();
    });
    if (!read) return read;
    if (Status noted = rows_->setNote(stampNote({week.sunday, rowsDigest(rows)})); !noted)
      return noted;
    return batch_->commit();
  }

 private:
  Status begin() {
    if (batch_) return {};
    auto batch = table::WriteBatch::begin(rows_);
    if (!batch) return batch.error();
    batch_.emplace(std::move(*batch));
    return {};
  }

  const WeekDay& day_;
  std::shared_ptr<table::Table> rows_;
  std::optional<table::WriteBatch> batch_;
};

// A changed record as DIARY.DB holds it now, on a day of the week.
struct Placed {
  std::string place;  // where it stands in DIARY.DB's order
  table::RecordId id = 0;
  Date day;
  DayRow row;
};

}  // namespace

void DiaryChanges::add(const table::RecordChange* change) {
  if (!followable_) return;
  const bool known = change && std::any_of(records_.begin(), records_.end(),
                                           [&](const Changed& c) { return c.id == change->id; });
  if (known) return;  // the row the tables show is the one before its first change
  if (!change || records_.size() == kMostFollowed) {
    followable_ = false;
    records_.clear();
    return;
  }
  Changed changed{change->id, std::nullopt, {}};
  if (change->before) {
    const DiaryFields fields = DiaryFields::of(definitionOf("DIARY.DB"));
    changed.day = fields.dayOf(*change->before);
    changed.row = fields.rowOf(*change->before);
  }
  records_.push_back(std::move(changed));
}

void DiaryChanges::clear() {
  records_.clear();
  followable_ = true;
}

Status followDiaryChanges(TableSpace& tables, Week week, const DiaryChanges& changes) {
  if (!changes.followable()) return fail("DIARY.DB changed in more ways than are followed");
  std::vector<FollowedDay> days;
  for (const WeekDay& day : weekDays()) {
    auto opened = tables.open(day.table);
    if (!opened) return couldNotOpen(day.table);
    days.emplace_back(day, *opened);
  }
  auto diary = tables.open("DIARY.DB");
  if (!diary) return couldNotOpen("DIARY.DB");
  const table::Table& appointments = **diary;
  const DiaryFields fields = DiaryFields::of(appointments.definition());
  const auto dayIndex = [](Date day) { return static_cast<std::size_t>(weekDayOf(day).offset); };

  std::vector<Placed> now;
  for (const DiaryChanges::Changed& changed : changes.records()) {
    if (changed.day && week.contains(*changed.day)) {
      if (Status s = days[dayIndex(*changed.day)].remove(changed.row); !s) return s;
    }
    if (!appointments.contains(changed.id)) continue;  // removed
    auto record = appointments.read(changed.id);
    if (!record) return record.error();
    const std::optional<Date> day = fields.dayOf(*record);
    if (!day || !week.contains(*day)) continue;
    now.push_back(
        {appointments.placeOf(changed.id).value_or(""), changed.id, *day, fields.rowOf(*record)});
  }
  // In DIARY.DB's order, so that a changed record's neighbour before it is
  // in its table already.
  std::sort(now.begin(), now.end(),
            [](const Placed& a, const Placed& b) { return a.place < b.place; });
  for (const Placed& placed : now) {
    std::optional<DayRow> before;
    if (const auto prior = appointments.prior(placed.id)) {
      auto record = appointments.read(*prior);
      if (!record) return record.error();
      if (fields.dayOf(*record) == placed.day) before = fields.rowOf(*record);
    }
    if (Status s = days[dayIndex(placed.day)].insert(placed.row, before); !s) return s;
  }
  for (FollowedDay& day : days) {
    if (Status s = day.finish(week); !s) return s;
  }
  return {};
}

std::string rowsDigest(const DayRows& rows) {
  std::uint64_t hash = 0xcbf29ce484222325;
  const auto add = [&](std::string_view text) {
    for (const char c : text) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 0x100000001b3;
    }
  };
  // Each value ends with a separator, so that no two row lists read alike.
  for (const DayRow& row : rows) {
    add(row.taskNo.toText());
    add("\x1f");
    add(row.name.toText());
    add("\x1e");
  }
  std::string out;
  appendHex(out, hash);
  return out;
}

std::string stampNote(const WeekStamp& stamp) {
  return std::string(kStampStart) + formatDate(stamp.sunday, DateFormat::Iso) +
         std::string(kStampRows) + stamp.digest;
}

std::optional<WeekStamp> readStampNote(std::string_view note) {
  if (note.size() != kStampStart.size() + kIsoDate + kStampRows.size() + kDigestDigits ||
      !note.starts_with(kStampStart) ||
      note.substr(kStampStart.size() + kIsoDate, kStampRows.size()) != kStampRows) {
    return std::nullopt;
  }
  const std::string_view iso = note.substr(kStampStart.size(), kIsoDate);
  const auto sunday = dateVal(iso, Date());
  if (!sunday || formatDate(*sunday, DateFormat::Iso) != iso) return std::nullopt;
  const std::string_view digest = note.substr(note.size() - kDigestDigits);
  if (digest.find_first_not_of("0123456789abcdef") != std::string_view::npos) return std::nullopt;
  return WeekStamp{*sunday, std::string(digest)};
}

Rebuilt rebuildWeekTables(TableSpace& tables, Week week, DiaryWalk walk) {
  std::array<std::shared_ptr<table::Table>, 7> out;
  for (const WeekDay& day : weekDays()) {
    auto opened = tables.open(day.table);
    if (!opened) return {false, couldNotOpen(day.table)};
    out[static_cast<std::size_t>(day.offset)] = *opened;
  }
  WeekRows rows;
  const Status copied = readWeek(tables, week, walk, rows);
  if (!copied) rows = {};
  Status written;
  for (const WeekDay& day : weekDays()) {
    const DayRows& dayRows = rows[static_cast<std::size_t>(day.offset)];
    std::vector<table::Record> records;
    records.reserve(dayRows.size());
    for (const DayRow& row : dayRows) records.push_back({row.taskNo, row.name});
    const std::string note = copied ? stampNote({week.sunday, rowsDigest(dayRows)}) : "";
    table::Table& dayTable = *out[static_cast<std::size_t>(day.offset)];
    if (copied && holds(dayTable, records, note)) continue;  // a post changes one day, not seven
    Status s = dayTable.replaceAll(records, note);
    if (written && !s) written = s;
  }
  return {true, copied ? written : copied};
}

// The 157 Sundays written in one transaction, in ascending order.
Status regenerateWeekList(TableSpace& tables, Date today) {
  auto eow = tables.open("EOW.DB");
  if (!eow) return couldNotOpen("EOW.DB");
  std::vector<table::Record> sundays;
  const Date sunday = weekEnding(today);
  for (Date d = sunday - 364; d <= sunday + 728; d = d + 7) sundays.push_back({Value::date(d)});
  return (*eow)->replaceAll(sundays, "");
}

}  // namespace almanor::tables
