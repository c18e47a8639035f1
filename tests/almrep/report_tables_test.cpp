// The report tables as the reports form prepares them, on a data directory
// set up as the program sets it up, and the report a choice names.

#include "planner/reports/report_tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "host/core/date_text.h"
#include "host/table/table.h"
#include "host/table/table_space.h"
#include "planner/reports/report_registry.h"
#include "planner/tables/system_tables.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"

namespace almanor::reports {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Checks the three queries that fill the report tables, and the registry that turns the form's
// choices into a report. A query test writes rows to DIARY.DB, CHORE.DB or CARD.DB, runs the query
// and reads the answer table back as lines of text. A query returns nullopt on success and
// otherwise a notice with a title and a message. The calendar cases build their expected lines
// from small pieces counted in days from a fixed Monday. The registry tests need no tables and
// look reports up by their labels.
Date day(const char* iso) {
  return dateVal(iso, Date()).value();
}
// The Monday the calendar starts on in most cases, and its week's Sunday.
const Date kMonday = day("1994-08-15");

// Gives each test a fresh data directory, so an answer table holds only what the test's own
// queries wrote.
class ReportTables : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tables::setUpDataDirectory(space_)); }

  void insert(std::string_view file, const table::Record& record) {
    auto t = space_.open(file);
    ASSERT_TRUE(t) << file;
    ASSERT_TRUE((*t)->insert(record)) << file;
  }
  // The rank is the same on all these rows, so rank never decides their order. The task number
  // matters only where a test adds several.
  void appointment(const char* date, const char* name, double taskNo = 1) {
    insert("DIARY.DB",
           almanor::testing::record("DIARY.DB", {{"Date", Value::date(day(date))},
                                                 {"Rank", Value::alpha("1")},
                                                 {"Name", Value::alpha(name)},
                                                 {"TaskNo", Value::number(taskNo)},
                                                 {"Created", Value::date(day("1994-08-01"))}}));
  }

  // Each record of a table in table order, as the values of `fields`
  // joined by "|".
  std::vector<std::string> rows(std::string_view file, std::vector<std::string> fields) {
    std::vector<std::string> out;
    auto t = space_.open(file);
    // A table that does not open becomes a line of text, so the comparison in the test fails and
    // shows the reason.
    if (!t) return {"cannot open " + std::string(file)};
    const table::TableDef& def = (*t)->definition();
    (void)(*t)->forEach([&](table::RecordId, const table::Record& r) {
      std::string line;
      // The outer loop follows the caller's order of fields, not the table's. A name the table
      // lacks adds nothing to the line.
      for (const std::string& f : fields) {
        for (std::size_t i = 0; i < def.fields.size(); ++i) {
          // No bar is written while the line is still empty, so the first field asked for should
          // be one that is filled in. Later blank fields keep their bar: a filler's date, blank
          // rank and name give "08/15/94||~".
          if (def.fields[i].name == f) line += (line.empty() ? "" : "|") + r[i].toText();
        }
      }
      out.push_back(line);
      // A default Status is a success and lets the walk go on to the next record.
      return Status();
    });
    return out;
  }
  std::vector<std::string> calendar() { return rows("DIARYREP.DB", {"Date", "Rank", "Name"}); }

  // Must stay ahead of space_, whose initializer calls dir_.path(). Members are initialized in the
  // order they are declared.
  almanor::testing::TempFolder dir_;
  table::TableSpace space_{dir_.path()};
};

// The rows of a calendar: two blank fillers on each day from `from` to `to`
// (days after the start Monday).
std::vector<std::string> fillerDays(int from, int to) {
  std::vector<std::string> out;
  // Both ends are included, so fillerDays(0, 6) is a whole week of 14 lines, and fillerDays(1, 1)
  // is the two lines of Tuesday.
  for (int d = from; d <= to; ++d) {
    const std::string date = strVal(kMonday + d);
    out.insert(out.end(), {date + "||~", date + "||~"});
  }
  return out;
}
// Joins two lists of lines, so an expected calendar can be written as a sum in day order. The left
// list is taken by value and extended, which leaves the caller's own unchanged.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// One line as a list, ready to be joined with others: row(2, "1|Dentist") is "08/17/94|1|Dentist".
std::vector<std::string> row(int offset, const std::string& rankAndName) {
  return {strVal(kMonday + offset) + "|" + rankAndName};
}

struct CalendarCase {
  const char* what;
  std::vector<std::pair<const char*, const char*>> appointments;  // date, name
  // 0 asks for a calendar to the end, without an end date. Otherwise the end is that many weeks
  // after the start and is itself left out: one week from 15 August stops before the 22nd.
  int weeks;
  std::vector<std::string> expected;
};

TEST_F(ReportTables, CalendarWritesEveryDayWithFillers) {
  // Two rules run through the cases. A day without appointments gets two fillers and a day with
  // one gets a single filler after it. The calendar stops on the Sunday of the last copied
  // appointment's week, however many weeks were asked for, or after the first week if there is
  // none. In a calendar to the end, the start day's fillers carry the rank "___" instead of a
  // blank one.
  const CalendarCase cases[] = {
      {"no appointment: the first week, two fillers a day",
       {{"1994-08-14", "Sunday before"}},
       3,
       fillerDays(0, 6)},
      {"one on Wednesday",
       {{"1994-08-17", "Dentist"}},
       1,
       fillerDays(0, 1) + row(2, "1|Dentist") + row(2, "|~") + fillerDays(3, 6)},
      {"one on Wednesday, to the end: Monday's fillers complete it",
       {{"1994-08-17", "Dentist"}},
       0,
       row(0, "___|~") + row(0, "___|~") + fillerDays(1, 1) + row(2, "1|Dentist") + row(2, "|~") +
           fillerDays(3, 6)},
      {"three on one day need no filler",
       {{"1994-08-16", "A"}, {"1994-08-16", "B"}, {"1994-08-16", "C"}},
       1,
       fillerDays(0, 0) + row(1, "1|A") + row(1, "1|B") + row(1, "1|C") + fillerDays(2, 6)},
      {"the start is in, the Sunday before and the end date are not",
       {{"1994-08-14", "Before"}, {"1994-08-15", "Start"}, {"1994-08-22", "End"}},
       1,
       row(0, "1|Start") + row(0, "|~") + fillerDays(1, 6)},
      {"four weeks with appointments in the first: up to its Sunday",
       {{"1994-08-19", "Friday"}},
       4,
       fillerDays(0, 3) + row(4, "1|Friday") + row(4, "|~") + fillerDays(5, 6)},
  };
  for (const CalendarCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto diary = space_.open("DIARY.DB");
    ASSERT_TRUE(diary);
    // Empties the diary only. The report table still holds the previous case's rows, and the query
    // has to replace them.
    ASSERT_TRUE((*diary)->clear());
    double taskNo = 1;
    for (const auto& [date, name] : c.appointments) appointment(date, name, taskNo++);
    EXPECT_EQ(DiaryQuery(space_, kMonday, c.weeks), std::nullopt);
    // Compares the complete list in order, so a missing, extra or misplaced row fails the case.
    EXPECT_THAT(calendar(), ElementsAreArray(c.expected));
  }
  // Fillers hold nothing but their day and week; every row its week's Monday.
  for (const std::string& r :
       rows("DIARYREP.DB", {"Date", "WeekStart", "Name", "TaskNo", "Created"})) {
    // The date takes the first eight characters and a bar the ninth, so WeekStart begins at
    // position 9. These are the rows of the last case above.
    const Date date = dateVal(r.substr(0, 8), kMonday).value();
    // The Sunday minus six days is the Monday: for 08/19/94 the week ends on 08/21/94 and starts
    // on 08/15/94.
    EXPECT_EQ(r.substr(9, 8), strVal(weekEnding(date) - 6)) << r;
    if (r.find("|~|") != std::string::npos) {
      // The two bars at the end stand before a blank TaskNo and a blank Created.
      EXPECT_TRUE(r.ends_with("|~||")) << r;
    }
  }
}

TEST_F(ReportTables, CalendarToTheEndReachesAFarAppointment) {
  appointment("1994-10-24", "Ten weeks ahead");
  EXPECT_EQ(DiaryQuery(space_, kMonday, 0), std::nullopt);
  const std::vector<std::string> all = calendar();
  // The appointment is 70 days after the start, again a Monday. That makes two fillers for the
  // first day, two for each of the 69 days between, the appointment with its filler, and two for
  // each of the six days left in its week: 154 rows.
  ASSERT_EQ(all.size(), 2u + 69 * 2 + 2 + 6 * 2);
  std::vector<std::string> days;
  // Keeps one entry for each run of equal dates. A day whose rows were not together would appear
  // twice and break the count of 77, which is eleven full weeks.
  for (const std::string& r : all)
    if (days.empty() || days.back() != r.substr(0, 8)) days.push_back(r.substr(0, 8));
  ASSERT_EQ(days.size(), 77u);
  for (int d = 0; d < 77; ++d) EXPECT_EQ(days[static_cast<std::size_t>(d)], strVal(kMonday + d));
  EXPECT_EQ(all[0], "08/15/94|___|~");
  // Index 2 is the first row of Tuesday, since Monday takes two. The "___" rank is not used past
  // the start day.
  EXPECT_EQ(all[2], "08/16/94||~");
}

// Only the appointments from the start date up to the day before the end
// date are copied, whatever lies before and after, and a calendar to the end
// takes every one from the start on.
TEST_F(ReportTables, CalendarCopiesTheAppointmentsOfItsRangeOnly) {
  const std::pair<const char*, const char*> appointments[] = {
      {"1994-08-01", "Weeks before"},  {"1994-08-14", "Sunday before"},
      {"1994-08-15", "Start"},         {"1994-08-17", "Inside"},
      {"1994-08-17", "Inside too"},    {"1994-08-29", "Two weeks on"},
      {"1994-09-05", "Three weeks on"}};
  double taskNo = 1;
  for (const auto& [date, name] : appointments) appointment(date, name, taskNo++);
  // The cases put appointments right on the limits. Two weeks from 15 August end on the 29th, so
  // "Two weeks on" is left out, while three weeks take it in and leave out 5 September. The last
  // day is the Sunday after the last name copied, and with no name at all, the Sunday of the
  // start's own week.
  const struct {
    const char* start;
    int weeks;
    std::vector<std::string> names;
    const char* lastDay;
  } cases[] = {
      {"1994-08-15", 2, {"Start", "Inside", "Inside too"}, "08/21/94"},
      {"1994-08-15", 3, {"Start", "Inside", "Inside too", "Two weeks on"}, "09/04/94"},
      {"1994-08-15",
       0,
       {"Start", "Inside", "Inside too", "Two weeks on", "Three weeks on"},
       "09/11/94"},
      {"1994-08-16", 1, {"Inside", "Inside too"}, "08/21/94"},
      {"1994-08-29", 1, {"Two weeks on"}, "09/04/94"},
      {"1994-07-01",
       0,
       {"Weeks before", "Sunday before", "Start", "Inside", "Inside too", "Two weeks on",
        "Three weeks on"},
       "09/11/94"},
      {"1994-09-06", 0, {}, "09/11/94"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " for " + std::to_string(c.weeks) + " weeks");
    ASSERT_EQ(DiaryQuery(space_, day(c.start), c.weeks), std::nullopt);
    const std::vector<std::string> all = rows("DIARYREP.DB", {"Date", "Name"});
    std::vector<std::string> names;
    for (const std::string& r : all) {
      // Fillers end in "|~" and are skipped. For the others the name starts after the eight
      // characters of the date and the bar.
      if (!r.ends_with("|~")) names.push_back(r.substr(9));
    }
    EXPECT_EQ(names, c.names);
    ASSERT_FALSE(all.empty());
    // The calendar begins on the start day itself, even in the middle of a week, as with Tuesday
    // 16 August.
    EXPECT_EQ(all.front().substr(0, 8), strVal(day(c.start)));
    EXPECT_EQ(all.back().substr(0, 8), c.lastDay);
  }
}

// The week of the last storable day ends with it: no row for the days of
// the year 10000, and no error.
TEST_F(ReportTables, CalendarOfTheLastWeekEndsOnTheLastStorableDay) {
  appointment("9999-12-29", "Wednesday");
  // The week's Sunday would be 2 January 10000, so working out the end of the calendar goes past
  // the last date that can be stored.
  EXPECT_EQ(DiaryQuery(space_, day("9999-12-27"), 0), std::nullopt);
  const std::vector<std::string> all = rows("DIARYREP.DB", {"Date", "Rank", "Name"});
  ASSERT_FALSE(all.empty());
  // Monday 27 to Friday 31 December, two rows each. Wednesday has its appointment at index 4 and
  // one filler after it.
  EXPECT_EQ(all.size(), 2u + 2 + 2 + 2 + 2);
  EXPECT_EQ(all[4], "12/29/99|1|Wednesday");
  EXPECT_EQ(all.back(), "12/31/99||~");
}

TEST_F(ReportTables, CalendarTablesThatDoNotOpen) {
  appointment("1994-08-17", "Dentist");
  ASSERT_EQ(DiaryQuery(space_, kMonday, 1), std::nullopt);
  ASSERT_TRUE(space_.remove("DIARYREP.DB"));
  EXPECT_EQ(DiaryQuery(space_, kMonday, 1), (Notice{"Error", "Could not open file DIARYREP.DB"}));
  // Puts back the missing report table, so that the next failure is due to the diary alone.
  ASSERT_TRUE(tables::setUpDataDirectory(space_));
  ASSERT_EQ(DiaryQuery(space_, kMonday, 1), std::nullopt);
  ASSERT_TRUE(space_.remove("DIARY.DB"));
  EXPECT_EQ(DiaryQuery(space_, kMonday, 1), (Notice{"Error", "Could not open file DIARY.DB"}));
  // Seven days with two rows each, Wednesday's being the appointment and one filler. The query
  // must find out that the diary does not open before it empties the report table.
  EXPECT_EQ(calendar().size(), 14u);  // the last rows stay
}

class ChoreTables : public ReportTables {
 protected:
  void SetUp() override {
    ReportTables::SetUp();
    struct Chore {
      const char* name;
      const char* finished;
      const char* started;
      double taskNo;
    };
    // Covers chores with and without a start date on both sides of being finished. The 12th is
    // entered before the 11th, so order of entry cannot pass for order of date.
    const Chore chores[] = {
        {"Open", nullptr, nullptr, 1},
        {"Started", nullptr, "1994-08-02", 2},
        {"Done 10th", "1994-08-10", "1994-08-02", 3},
        {"Done 12th", "1994-08-12", nullptr, 4},
        {"Done 11th", "1994-08-11", nullptr, 5},
    };
    for (const Chore& c : chores) {
      // A null text becomes an empty Value, which leaves the field blank.
      auto date = [](const char* iso) { return iso ? Value::date(day(iso)) : Value(); };
      insert("CHORE.DB",
             almanor::testing::record("CHORE.DB", {{"Finished", date(c.finished)},
                                                   {"Rank", Value::alpha("2")},
                                                   {"Created", Value::date(day("1994-08-01"))},
                                                   {"TaskNo", Value::number(c.taskNo)},
                                                   {"Name", Value::alpha(c.name)},
                                                   {"Started", date(c.started)}}));
    }
  }
  std::vector<std::string> names() { return rows("CHOREREP.DB", {"Name"}); }
};

TEST_F(ChoreTables, FiltersAndTheNewestFinishedFirst) {
  EXPECT_EQ(ChoreQuery(space_, "Open"), std::nullopt);
  // "Open" means not finished, so a chore that has been started still counts.
  EXPECT_THAT(names(), ElementsAre("Open", "Started"));
  EXPECT_EQ(ChoreQuery(space_, "Started"), std::nullopt);
  // "Done 10th" has a start date too but is finished, so it is not in this answer.
  EXPECT_THAT(names(), ElementsAre("Started"));
  EXPECT_EQ(ChoreQuery(space_, "Finished"), std::nullopt);
  EXPECT_THAT(names(), ElementsAre("Done 12th", "Done 11th", "Done 10th"));
  // The sorted copy is made under this name and must not be left in the data folder.
  EXPECT_FALSE(space_.exists("$TEMP.DB"));
  EXPECT_EQ(ChoreQuery(space_, "All"), std::nullopt);
  // The same three finished chores as for "Finished"; the two unfinished ones are not in this
  // answer.
  EXPECT_THAT(names(), ElementsAre("Done 12th", "Done 11th", "Done 10th"));
}

TEST_F(ChoreTables, AFailedSortLeavesTheAnswerAsItCame) {
  // A folder in the way of the sorted copy, which cannot be replaced.
  std::filesystem::create_directories(dir_.path() / "$TEMP.DB" / "in the way");
  // A warning and not an error, because the answer itself is complete and can still be printed.
  EXPECT_EQ(ChoreQuery(space_, "Finished"), (Notice{"Warning", "Output could not be sorted"}));
  // Oldest first, the order the rows have before the sort turns them round.
  EXPECT_THAT(names(), ElementsAre("Done 10th", "Done 11th", "Done 12th"));
}

TEST_F(ReportTables, CardsWithAndWithoutAFirm) {
  // An empty firm is what puts a card among the "Non Business" ones; the alias plays no part.
  for (const auto& [alias, firm] : {std::pair{"Adams", "Acme"}, {"Baker", ""}, {"Cole", ""}}) {
    insert("CARD.DB", almanor::testing::record("CARD.DB", {{"Alias", Value::alpha(alias)},
                                                           {"Firm", Value::alpha(firm)}}));
  }
  EXPECT_EQ(CardQuery(space_, "Business"), std::nullopt);
  EXPECT_THAT(rows("CARDREP.DB", {"Alias"}), ElementsAre("Adams"));
  EXPECT_EQ(CardQuery(space_, "Non Business"), std::nullopt);
  EXPECT_THAT(rows("CARDREP.DB", {"Alias"}), ElementsAre("Baker", "Cole"));
}

// The answer tables take their fields from the system tables: a data folder
// set up again afterwards finds each as it defines it.
TEST_F(ReportTables, AnswerTablesAreTheSystemTables) {
  insert("CHORE.DB",
         almanor::testing::record("CHORE.DB", {{"Finished", Value::date(day("1994-08-10"))},
                                               {"TaskNo", Value::number(1)},
                                               {"Name", Value::alpha("Buy stamps")}}));
  insert("CARD.DB", almanor::testing::record("CARD.DB", {{"Alias", Value::alpha("Adams")},
                                                         {"Firm", Value::alpha("Acme")}}));
  // "Finished" is used because its answer goes through the sorted copy, so the definition has to
  // survive that step as well.
  ASSERT_EQ(ChoreQuery(space_, "Finished"), std::nullopt);
  ASSERT_EQ(CardQuery(space_, "Business"), std::nullopt);
  for (const char* file : {"CHOREREP.DB", "CARDREP.DB"}) {
    auto t = space_.open(file);
    ASSERT_TRUE(t) << file;
    // Compares the whole definition, not just the field names.
    EXPECT_EQ((*t)->definition(), tables::definitionOf(file)) << file;
  }
  // Setting up again must accept the answer tables that the queries left in place.
  EXPECT_TRUE(tables::setUpDataDirectory(space_));
}

TEST(Registry, TheChoicesNameTheirReport) {
  const struct {
    std::string_view kind, depth, paper;
    const char* layout;  // nullptr: no report
    std::vector<std::string_view> tables;
    Preparation preparation;
  } cases[] = {
      {"Calendar",
       "Titles and Descriptions",
       "8.5 x 11 in.",
       "ALMCDP",
       {"DIARYREP.DB"},
       Preparation::Diary},
      {"Calendar",
       "Titles, Descriptions and Notes",
       "5.5 x 8.5 in.",
       "ALMCNL",
       {"DIARYREP.DB"},
       Preparation::Diary},
      {"To Do",
       "Titles",
       "5.5 x 8.5 in.",
       "ALMTTL",
       {"CHOREREP.DB", "CHORE.DB"},
       Preparation::Chore},
      {"Card File",
       "Phones, Addresses and Notes",
       "8.5 x 11 in.",
       "ALMFNP",
       {"CARDREP.DB", "CARD.DB"},
       Preparation::Card},
      {"Card File",
       "Phones and Addresses",
       "5.5 x 8.5 in.",
       "ALMFAL",
       {"CARDREP.DB", "CARD.DB"},
       Preparation::Card},
      {"Card File", "Titles", "8.5 x 11 in.", nullptr, {}, Preparation::Card},
      {"Diary", "Titles", "8.5 x 11 in.", nullptr, {}, Preparation::Diary},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + ", " + std::string(c.depth));
    const Report* report = findReport(c.kind, c.depth, c.paper);
    // Both sides must agree on whether there is a report. The last two cases pair a kind with a
    // depth it does not have, and name a kind that does not exist.
    ASSERT_EQ(report != nullptr, c.layout != nullptr);
    if (!report) continue;
    EXPECT_EQ(report->layout, c.layout);
    // The order counts: the prepared table comes first, then the full one where the report can
    // also run on that.
    EXPECT_EQ(report->tables(), c.tables);
    EXPECT_EQ(report->preparation, c.preparation);
  }
}

// Every kind, depth and paper the form offers names one report, and every
// report is named by options of the form.
TEST(Registry, EveryChoiceOfTheFormHasItsOneReport) {
  // Calendar and To Do share their list of depths, while Card File has its own.
  const std::pair<std::string_view, std::span<const Option>> depthsOfKind[] = {
      {kCalendar, kTaskDepths}, {kToDo, kTaskDepths}, {kCardFile, kCardDepths}};
  for (const auto& [kind, depths] : depthsOfKind) {
    for (const Option& depth : depths) {
      for (const Option& paper : kPapers) {
        EXPECT_NE(findReport(kind, depth.label, paper.label), nullptr)
            << kind << ", " << depth.label << ", " << paper.label;
      }
    }
  }
  std::vector<std::string_view> layouts;
  for (const Report& report : registry()) {
    SCOPED_TRACE(report.layout);
    // Compares addresses. If two reports had the same kind, depth and paper, the search could
    // return only one of them and the other would fail here.
    EXPECT_EQ(findReport(report.kind, report.depth.label, report.paper.label), &report);
    EXPECT_TRUE(hasLabel(kKinds, report.kind));
    const auto depths = std::find_if(std::begin(depthsOfKind), std::end(depthsOfKind),
                                     [&](const auto& k) { return k.first == report.kind; });
    // Must stop the test on failure, since the next line reads through the iterator.
    ASSERT_NE(depths, std::end(depthsOfKind));
    EXPECT_TRUE(hasLabel(depths->second, report.depth.label));
    EXPECT_TRUE(hasLabel(kPapers, report.paper.label));
    // Checked before this report's own layout is added, so the count is 0 unless an earlier report
    // uses the same one.
    EXPECT_EQ(std::count(layouts.begin(), layouts.end(), report.layout), 0);
    layouts.push_back(report.layout);
  }
}

}  // namespace
}  // namespace almanor::reports
