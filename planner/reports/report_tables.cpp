#include "planner/reports/report_tables.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/table/could_not_open.h"
#include "host/table/qbe.h"
#include "host/table/table.h"
#include "host/table/table_space.h"
#include "host/table/tcursor.h"
#include "host/table/write_batch.h"
#include "planner/tables/system_tables.h"

namespace almanor::reports {
namespace {

using table::QueryCondition;
using table::TCursor;

constexpr std::string_view kDiary = "DIARY.DB";
constexpr std::string_view kDiaryRep = "DIARYREP.DB";
constexpr std::string_view kChoreRep = "CHOREREP.DB";
constexpr std::string_view kCardRep = "CARDREP.DB";
constexpr std::string_view kSorted = "$TEMP.DB";

Notice couldNotOpen(std::string_view file) {
  return {"Error", table::couldNotOpen(file)};
}

// The names of a system table's fields, in their order.
std::vector<std::string> fieldNames(std::string_view file) {
  std::vector<std::string> names;
  for (const table::FieldDef& field : tables::definitionOf(file).fields)
    names.push_back(field.name);
  return names;
}

// The fields an appointment row copies from DIARY.DB: those of DIARYREP.DB
// that DIARY.DB has too (all but WeekStart).
std::vector<std::string> appointmentFields() {
  std::vector<std::string> names = fieldNames(kDiaryRep);
  const table::TableDef& diary = tables::definitionOf(kDiary);
  std::erase_if(names, [&](const std::string& name) { return !diary.fieldIndex(name); });
  return names;
}

// Where a field lies in DIARY.DB and in DIARYREP.DB.
struct CopiedField {
  std::size_t from;
  std::size_t to;
};

Result<std::size_t> fieldOf(const table::Table& t, std::string_view name) {
  if (auto i = t.definition().fieldIndex(name)) return *i;
  return fail("The table " + t.fileName() + " has no field named " + std::string(name));
}

// Writes the rows of DIARYREP.DB, each after the one before, holding back
// at most a few hundred at a time (flush writes them).
class DayRows {
 public:
  static Result<DayRows> on(const table::Table& diary, table::Table& rep) {
    DayRows rows(rep);
    for (const std::string& name : appointmentFields()) {
      auto from = fieldOf(diary, name);
      if (!from) return from.error();
      auto to = fieldOf(rep, name);
      if (!to) return to.error();
      rows.copied_.push_back({*from, *to});
    }
    for (auto [field, name] : {std::pair{&rows.date_, "Date"},
                               {&rows.weekStart_, "WeekStart"},
                               {&rows.name_, "Name"},
                               {&rows.rank_, "Rank"}}) {
      auto at = fieldOf(rep, name);
      if (!at) return at.error();
      *field = *at;
    }
    return rows;
  }

  Status fillers(Date day, int count, std::string_view rank) {
    for (int i = 0; i < count; ++i) {
      table::Record row = begin(day);
      row[name_] = Value::alpha(std::string(kFillerName));
      row[rank_] = Value::alpha(std::string(rank));
      if (Status s = write(std::move(row)); !s) return s;
    }
    return {};
  }

  Status appointment(const table::Record& diary, Date day) {
    table::Record row = begin(day);
    for (const CopiedField& field : copied_) row[field.to] = diary[field.from];
    return write(std::move(row));
  }

  Status flush() {
    Status written = rep_.insertAll(pending_);
    pending_.clear();
    return written;
  }

 private:
  explicit DayRows(table::Table& rep) : rep_(rep) {}

  table::Record begin(Date day) const {
    table::Record row(rep_.definition().fields.size());
    row[date_] = Value::date(day);
    row[weekStart_] = Value::date(weekEnding(day) - 6);
    return row;
  }

  Status write(table::Record row) {
    pending_.push_back(std::move(row));
    return pending_.size() < kRowsAtOnce ? Status() : flush();
  }

  // Rows go to the table a few hundred at a time: one savepoint each.
  static constexpr std::size_t kRowsAtOnce = 512;

  table::Table& rep_;
  std::vector<table::Record> pending_;
  std::vector<CopiedField> copied_;
  std::size_t date_ = 0, weekStart_ = 0, name_ = 0, rank_ = 0;
};

// The calendar's walk through the days: the current day D and the
// appointments written for it so far.
class CalendarWalk {
 public:
  CalendarWalk(DayRows rows, Date startDate, bool openEnd)
      : rows_(std::move(rows)), day_(startDate), openEnd_(openEnd) {}

  Status take(const table::Record& diary, Date date) {
    if (date > day_) {
      if (Status s = completeDay(openEnd_ ? kOpenEndRank : ""); !s) return s;
      for (Date between = day_ + 1; between < date; between = between + 1) {
        if (Status s = rows_.fillers(between, 2, ""); !s) return s;
      }
      day_ = date;
      written_ = 0;
    }
    ++written_;
    return rows_.appointment(diary, date);
  }

  // The last day, then the rest of its week, as far as a table stores days.
  Status finish() {
    if (Status s = completeDay(""); !s) return s;
    const Date last = std::min(weekEnding(day_), kLastDate);
    for (Date after = day_ + 1; after <= last; after = after + 1) {
      if (Status s = rows_.fillers(after, 2, ""); !s) return s;
    }
    return rows_.flush();
  }

 private:
  Status completeDay(std::string_view rank) {
    return written_ < 2 ? rows_.fillers(day_, 2 - written_, rank) : Status();
  }

  DayRows rows_;
  Date day_;
  bool openEnd_;
  int written_ = 0;
};

// The appointments from `startDate` up to the day before `endDate`, in table
// order: a seek on the date key, then a walk that stops at the first record
// past the range.
Status walkDiary(const table::Table& diary, Date startDate, Date endDate, CalendarWalk& walk) {
  const table::TableDef& def = diary.definition();
  const std::optional<std::size_t> dateAt = def.fieldIndex("Date");
  if (!def.keyed() || dateAt != std::size_t{0} || def.fields[*dateAt].type != FieldType::Date) {
    return fail("The table " + diary.fileName() + " is not kept in order of its dates");
  }
  for (auto id = diary.seekAtOrAfter(Value::date(startDate)); id; id = diary.next(*id)) {
    auto record = diary.read(*id);
    if (!record) return record.error();
    const std::optional<Date> date = (*record)[*dateAt].asDate();
    if (!date || *date >= endDate) break;
    if (Status s = walk.take(*record, *date); !s) return s;
  }
  return {};
}

// DIARYREP.DB emptied and written anew in one transaction: a failure
// leaves it as it was.
Status fillCalendar(const table::Table& diary, const std::shared_ptr<table::Table>& rep,
                    Date startDate, int weeksSpan) {
  auto rows = DayRows::on(diary, *rep);
  if (!rows) return rows.error();
  auto batch = table::WriteBatch::begin(rep);
  if (!batch) return batch.error();
  if (Status s = rep->clear(); !s) return s;
  const bool openEnd = weeksSpan <= 0;
  const Date endDate = openEnd ? kLastDate + 1 : startDate + std::int64_t{7} * weeksSpan;
  CalendarWalk walk(std::move(*rows), startDate, openEnd);
  if (Status s = walkDiary(diary, startDate, endDate, walk); !s) return s;
  if (Status s = walk.finish(); !s) return s;
  return batch->commit();
}

std::optional<Notice> runQuery(table::TableSpace& tables, const table::Query& query,
                               std::string_view answer) {
  if (Status ran = table::executeQBE(tables, query, answer); !ran) {
    return Notice{"Error", ran.error().message};
  }
  return std::nullopt;
}

// The finished records newest first: sorted into $TEMP.DB, which then takes
// the place of CHOREREP.DB.
std::optional<Notice> sortFinished(table::TableSpace& tables) {
  TCursor rep;
  if (!rep.open(tables, kChoreRep)) return std::nullopt;
  const Status sorted = rep.sortTo(kSorted, {{"Finished", true}});
  (void)rep.close();
  if (!sorted) return Notice{"Warning", "Output could not be sorted"};
  if (!tables.remove(kChoreRep)) return std::nullopt;
  (void)tables.rename(kSorted, kChoreRep);
  return std::nullopt;
}

}  // namespace

std::optional<Notice> DiaryQuery(table::TableSpace& tables, Date startDate, int weeksSpan) {
  auto diary = tables.open(kDiary);
  if (!diary) return couldNotOpen(kDiary);
  auto rep = tables.open(kDiaryRep);
  if (!rep) return couldNotOpen(kDiaryRep);
  if (Status filled = fillCalendar(**diary, *rep, startDate, weeksSpan); !filled) {
    return Notice{"Error", filled.error().message};
  }
  return std::nullopt;
}

std::optional<Notice> ChoreQuery(table::TableSpace& tables, std::string_view theCase) {
  using Kind = QueryCondition::Kind;
  std::vector<QueryCondition> conditions;
  if (theCase == "Open") {
    conditions = {{"Finished", Kind::Blank}};
  } else if (theCase == "Started") {
    conditions = {{"Finished", Kind::Blank}, {"Started", Kind::NotBlank}};
  } else if (theCase == "Finished") {
    conditions = {{"Finished", Kind::NotBlank}};
  } else {
    return std::nullopt;
  }
  if (auto failed = runQuery(tables, {"CHORE.DB", fieldNames(kChoreRep), conditions}, kChoreRep)) {
    return failed;
  }
  return theCase == "Finished" ? sortFinished(tables) : std::nullopt;
}

std::optional<Notice> CardQuery(table::TableSpace& tables, std::string_view theCase) {
  using Kind = QueryCondition::Kind;
  if (theCase != "Business" && theCase != "Non Business") return std::nullopt;
  const Kind firm = theCase == "Business" ? Kind::NotBlank : Kind::Blank;
  return runQuery(tables, {"CARD.DB", fieldNames(kCardRep), {{"Firm", firm}}}, kCardRep);
}

}  // namespace almanor::reports
