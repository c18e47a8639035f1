/*
 * Refills DIARYREP.DB, CHOREREP.DB and CARDREP.DB from the user's tables. The calendar is built
 * row by row: a scan of DIARY.DB feeds its appointments to a walk that pads short days to two
 * rows, all through one shared cursor on DIARYREP.DB. Chores and cards are plain queries whose
 * conditions follow from the case asked for. Each entry point returns a notice to show on failure
 * and nothing on success; a case it does not know also returns nothing, and no query is run.
 */
#include "forms/almrep/report_tables.h"

#include <array>
#include <string>
#include <vector>

#include "host/form/could_not_open.h"
#include "host/table/qbe.h"
#include "host/table/table_space.h"
#include "host/table/tcursor.h"

namespace almanor::almrep {
namespace {

using table::QueryCondition;
using table::TCursor;

constexpr std::string_view kDiary = "DIARY.DB";
constexpr std::string_view kDiaryRep = "DIARYREP.DB";
constexpr std::string_view kChoreRep = "CHOREREP.DB";
constexpr std::string_view kSorted = "$TEMP.DB";

Notice couldNotOpen(std::string_view file) {
  return {"Error", form::couldNotOpen(file)};
}

// The fields an appointment row copies from DIARY.DB.
constexpr std::array<std::string_view, 7> kAppointmentFields = {
    "Date", "Rank", "Name", "TaskNo", "Created", "Desc", "Notes"};

// Writes the rows of DIARYREP.DB, each after the one before.
class DayRows {
 public:
  explicit DayRows(TCursor& rep) : rep_(rep) {}

  Status fillers(Date day, int count, std::string_view rank) {
    for (int i = 0; i < count; ++i) {
      if (Status s = begin(day); !s) return s;
      if (Status s = rep_.setField("Name", Value::alpha(std::string(kFillerName))); !s) return s;
      if (Status s = rep_.setField("Rank", Value::alpha(std::string(rank))); !s) return s;
    }
    return {};
  }

  Status appointment(const TCursor& diary, Date day) {
    if (Status s = begin(day); !s) return s;
    for (std::string_view field : kAppointmentFields) {
      auto value = diary.field(field);
      if (!value) return value.error();
      if (Status s = rep_.setField(field, *value); !s) return s;
    }
    return {};
  }

 private:
  Status begin(Date day) {
    if (Status s = rep_.insertAfterRecord(); !s) return s;
    if (Status s = rep_.setField("Date", Value::date(day)); !s) return s;
    // weekEnding gives the Sunday, so six days earlier is the Monday: for Wednesday the 10th that
    // is Sunday the 14th minus 6, the 8th.
    return rep_.setField("WeekStart", Value::date(weekEnding(day) - 6));
  }

  TCursor& rep_;
};

// The calendar's walk through the days: the current day D and the
// appointments written for it so far.
class CalendarWalk {
 public:
  CalendarWalk(TCursor& rep, Date startDate, bool openEnd)
      : rows_(rep), day_(startDate), openEnd_(openEnd) {}

  // Expects dates in ascending order, none before the start. With one appointment on Monday and
  // the next on Thursday, Monday gets one filler, Tuesday and Wednesday two each, and Thursday
  // becomes the current day with its count back at zero before its row is written.
  Status take(const TCursor& diary, Date date) {
    if (date > day_) {
      // Only a day completed here can carry the open-end rank; the empty days between and the
      // closing week get an empty one.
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

  // The last day, then the rest of its week.
  Status finish() {
    // Without any appointment day_ is still the start date: a Monday start then gives two fillers
    // for each of seven days, 14 rows. Otherwise the rows end with the Sunday of the last
    // appointment's week, even if the span runs longer.
    if (Status s = completeDay(""); !s) return s;
    const Date sunday = weekEnding(day_);
    for (Date after = day_ + 1; after <= sunday; after = after + 1) {
      if (Status s = rows_.fillers(after, 2, ""); !s) return s;
    }
    return {};
  }

 private:
  Status completeDay(std::string_view rank) {
    // The test keeps the count above zero: one appointment asks for one filler, two or more for
    // none.
    return written_ < 2 ? rows_.fillers(day_, 2 - written_, rank) : Status();
  }

  DayRows rows_;
  Date day_;
  bool openEnd_;
  int written_ = 0;
};

Status fillCalendar(TCursor& diary, TCursor& rep, Date startDate, int weeksSpan) {
  if (Status s = rep.edit(); !s) return s;
  if (Status s = rep.empty(); !s) return s;
  // The end is exclusive: two weeks from the 1st stop before the 15th. A span of zero or less sets
  // no end.
  const std::optional<Date> endDate =
      weeksSpan > 0 ? std::optional<Date>(startDate + 7 * weeksSpan) : std::nullopt;
  CalendarWalk walk(rep, startDate, !endDate);
  auto dateOf = [](const TCursor& c) { return c.field("Date").valueOr(Value()).asDate(); };
  Status walked = diary.scan(
      [&](const TCursor& c) {
        const std::optional<Date> date = dateOf(c);
        return date && *date >= startDate && (!endDate || *date < *endDate);
      },
      [&](TCursor& c) { return walk.take(c, *dateOf(c)); });
  if (!walked) return walked;
  if (Status s = walk.finish(); !s) return s;
  return rep.endEdit();
}

const std::vector<std::string>& choreFields() {
  static const std::vector<std::string> fields = {"Finished", "Rank", "Created", "TaskNo",
                                                  "Name",     "Desc", "Notes",   "Started"};
  return fields;
}

const std::vector<std::string>& cardFields() {
  static const std::vector<std::string> fields = {"Alias", "Last",     "First",    "Firm",
                                                  "Phone", "Ext",      "Address1", "Address2",
                                                  "City",  "State",    "Zip",      "Notes"};
  return fields;
}

std::optional<Notice> runQuery(table::TableSpace& tables, table::Query query,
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
  // The old table has to go first to free its name for the rename. If it cannot be removed, the
  // unsorted rows stay and no notice is given.
  if (!tables.remove(kChoreRep)) return std::nullopt;
  (void)tables.rename(kSorted, kChoreRep);
  return std::nullopt;
}

}  // namespace

std::optional<Notice> DiaryQuery(table::TableSpace& tables, Date startDate, int weeksSpan) {
  TCursor diary;
  if (!diary.open(tables, kDiary)) return couldNotOpen(kDiary);
  TCursor rep;
  // Both tables are open before fillCalendar empties the report, so a diary that fails to open
  // leaves the old rows in place.
  if (!rep.open(tables, kDiaryRep)) return couldNotOpen(kDiaryRep);
  if (Status filled = fillCalendar(diary, rep, startDate, weeksSpan); !filled) {
    return Notice{"Error", filled.error().message};
  }
  if (Status closed = rep.close(); !closed) return Notice{"Error", closed.error().message};
  return std::nullopt;
}

std::optional<Notice> ChoreQuery(table::TableSpace& tables, std::string_view theCase) {
  using Kind = QueryCondition::Kind;
  std::vector<QueryCondition> conditions;
  // Open takes in the started chores too, since it tests Finished alone; Started is the part of
  // those with a start date.
  if (theCase == "Open") {
    conditions = {{"Finished", Kind::Blank}};
  } else if (theCase == "Started") {
    conditions = {{"Finished", Kind::Blank}, {"Started", Kind::NotBlank}};
  } else if (theCase == "Finished") {
    conditions = {{"Finished", Kind::NotBlank}};
  } else {
    return std::nullopt;
  }
  // A filled optional means the query failed, so the sort below only runs on a fresh answer.
  if (auto failed = runQuery(tables, {"CHORE.DB", choreFields(), conditions}, kChoreRep)) {
    return failed;
  }
  return theCase == "Finished" ? sortFinished(tables) : std::nullopt;
}

std::optional<Notice> CardQuery(table::TableSpace& tables, std::string_view theCase) {
  using Kind = QueryCondition::Kind;
  if (theCase != "Business" && theCase != "Non Business") return std::nullopt;
  const Kind firm = theCase == "Business" ? Kind::NotBlank : Kind::Blank;
  return runQuery(tables, {"CARD.DB", cardFields(), {{"Firm", firm}}}, "CARDREP.DB");
}

}  // namespace almanor::almrep
