// iCalendar: appointments and to-do items through libical, the RFC's own
// examples, recurring events expanded into a range, and the broken lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>

#include "host/core/memo_html.h"
#include "planner/exchange/calendar_reader.h"
#include "planner/exchange/calendar_writer.h"
#include "planner/tables/system_tables.h"

namespace almanor::exchange {
namespace {

using namespace std::chrono;

// Dereferences what fromYmd gives without a check, so the year, month and day must form a date
// that Date accepts.
Date day(int y, unsigned m, unsigned d) {
  return *Date::fromYmd(y, m, d);
}

// The machine's zone for one test: times in UTC or a named zone are read in it.
class Zone {
 public:
  // Keeps a copy of the old TZ before changing it: the pointer getenv returns may no longer hold
  // the old text after setenv. tzset then makes the C library take up the new zone.
  explicit Zone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  // Runs at the end of the enclosing scope, also when an ASSERT returns early, so a failed test
  // does not hand its zone to the next one.
  ~Zone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  // A copy would put the old zone back a second time, perhaps while another Zone is in force.
  Zone(const Zone&) = delete;
  Zone& operator=(const Zone&) = delete;

 private:
  std::optional<std::string> old_;  // nothing: TZ was not set
};

// A zone set for one test leaves the machine's zone as it found it, unset
// included: an empty TZ would be UTC for the tests that follow.
TEST(CalendarZone, PutsBackAnUnsetZone) {
  // The test changes TZ itself, so it copies the value first and puts it back by hand at the end.
  const char* before = std::getenv("TZ");
  const std::optional<std::string> kept =
      before ? std::optional<std::string>(before) : std::nullopt;
  unsetenv("TZ");
  { const Zone zone("UTC0"); }
  // An EXPECT and not an ASSERT: the lines after it must still run to give the machine its own
  // zone back.
  EXPECT_EQ(std::getenv("TZ"), nullptr);
  // With nothing kept, TZ was unset to begin with and is already as it should be.
  if (kept) setenv("TZ", kept->c_str(), 1);
  tzset();
}

// Builds a whole record of the table `file` from the named fields, each put at the index the
// table's definition gives it. Fields not named keep the value a new Record has. The index is
// dereferenced unchecked, so a name must be one the table has.
table::Record record(const char* file, const std::map<std::string, Value>& fields) {
  const table::TableDef& def = tables::definitionOf(file);
  table::Record r(def.fields.size());
  for (const auto& [name, value] : fields) r[*def.fieldIndex(name)] = value;
  return r;
}

// The field is looked up by name in the definition of `file`, which must be the table the entry
// was read for. The reference points into the entry and is good only as long as the entry is.
const Value& field(const Entry& entry, const char* file, const char* name) {
  return entry.record[*tables::definitionOf(file).fieldIndex(name)];
}

std::string calendar(const std::string& components) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//hacksw/handcal//NONSGML v1.0//EN\r\n" +
         components + "END:VCALENDAR\r\n";
}

const DateRange kAllTime{kFirstDate, kLastDate};

TEST(Calendar, AppointmentsAndToDosComeBackAsTheyWere) {
  // The text holds a comma, a semicolon and a backslash, which iCalendar escapes in text, and a
  // list after a paragraph, which needs a line break in the plain version.
  const Value desc = Value::memo(
      sanitizeMemoHtml("<p>Bring the <b>forms</b>, both; and \\ the pen</p><ul><li>one</li></ul>"));
  // The two differ in what the file must carry. The first has a rank that is a number, a character
  // outside ASCII and both memos. The second has a rank that is no number, no uid, and the last
  // day of the year 3000, the last year that can be written.
  const std::vector<Entry> appointments = {
      {.record =
           record("DIARY.DB", {{"Date", Value::date(day(1994, 8, 16))},
                               {"Rank", Value::alpha("3")},
                               {"Name", Value::alpha("Dentist, 2nd floor; room \xE2\x84\x96 4")},
                               {"Created", Value::date(day(1994, 8, 1))},
                               {"Desc", desc},
                               {"Notes", Value::memo("plain notes\nover two lines")}}),
       .uid = "a1@almanor"},
      {.record = record("DIARY.DB",
                        {{"Date", Value::date(day(3000, 12, 31))}, {"Rank", Value::alpha("A1")}})},
  };
  // One finished item, with the rank that finished items have, and one open item with few fields,
  // whose blanks must come back blank.
  const std::vector<Entry> toDos = {
      {.record = record("CHORE.DB", {{"Finished", Value::date(day(1994, 8, 20))},
                                     {"Rank", Value::alpha("___ ")},
                                     {"Created", Value::date(day(1994, 8, 2))},
                                     {"Name", Value::alpha("File the tax return")},
                                     {"Notes", desc},
                                     {"Started", Value::date(day(1994, 8, 3))}}),
       .uid = "t1@almanor"},
      {.record = record("CHORE.DB",
                        {{"Rank", Value::alpha("9")}, {"Name", Value::alpha("Paint the fence")}}),
       .uid = "t2@almanor"},
  };
  // East and west of Greenwich: CREATED and COMPLETED are UTC times of the day's start.
  for (const char* tz : {"JST-9", "EST5EDT,M3.2.0,M11.1.0"}) {
    // The sign in TZ is reversed: JST-9 is nine hours ahead of UTC. There 20 August begins at
    // 15:00 UTC on the 19th, so taking the UTC day for Finished would give the 19th. In the New
    // York zone it begins at 04:00 UTC on the 20th.
    const Zone zone(tz);
    // The last argument is the time of writing, which comes out as DTSTAMP, here 19940816T090000Z.
    auto written = writeCalendar(appointments, toDos, sys_days(1994y / 8 / 16) + 9h);
    ASSERT_TRUE(written) << written.error().message;
    const std::string& text = *written;
    auto read = readCalendar(text, kAllTime);
    ASSERT_TRUE(read) << read.error().message << "\n" << text;
    // The sizes must agree before the loops below index both lists with the same number.
    ASSERT_EQ(read->appointments.size(), appointments.size()) << text;
    ASSERT_EQ(read->toDos.size(), toDos.size()) << text;
    for (std::size_t i = 0; i < appointments.size(); ++i) {
      EXPECT_EQ(read->appointments[i].record, appointments[i].record)
          << tz << " appointment " << i << "\n"
          << text;
      // The second appointment was given no uid, so an empty one is expected back, not one made up
      // on the way.
      EXPECT_EQ(read->appointments[i].uid, appointments[i].uid);
    }
    for (std::size_t i = 0; i < toDos.size(); ++i) {
      EXPECT_EQ(read->toDos[i].record, toDos[i].record) << tz << " to-do " << i << "\n" << text;
      EXPECT_EQ(read->toDos[i].uid, toDos[i].uid);
    }
    for (const Entry& e : read->appointments) EXPECT_FALSE(e.occurrence);
    // Reading back what was written would also succeed if writer and reader shared a mistake, so
    // the text itself is checked. Rank 3 goes out as a PRIORITY, while A1, which is no number,
    // needs a property of its own.
    for (const char* expected :
         {"DTSTART;VALUE=DATE:19940816\r\n", "PRIORITY:3\r\n", "X-ALMANOR-RANK:\"A1\"\r\n",
          "X-ALT-DESC;FMTTYPE=text/html:<p>", "X-ALMANOR-NOTES:plain notes\\nover two lines\r\n",
          "X-ALMANOR-ALT-NOTES;FMTTYPE=text/html:", "STATUS:COMPLETED\r\n", "PRIORITY:9\r\n",
          "DTSTAMP:19940816T090000Z\r\n", "UID:t1@almanor\r\n"}) {
      EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // The plain version of the memo: the tags are gone and the list item follows after an escaped
    // line break. The four backslashes in the source are two in the file, which stand for one in
    // the memo.
    EXPECT_NE(text.find("DESCRIPTION:Bring the forms\\, both\\; and \\\\ the pen\\none"),
              std::string::npos)
        << text;
  }
}

// The memos and the rank are TEXT values of properties of our own: a server
// that reads an unescaped comma there as a list separator keeps only the
// text before it, so commas and semicolons go out escaped.
TEST(Calendar, OurOwnPropertiesEscapeCommasAndSemicolons) {
  // The rank "1,2" is no PRIORITY number, so it goes into our own property, where its comma is
  // escaped even between the quotes.
  const std::vector<Entry> appointments = {
      {.record = record("DIARY.DB",
                        {{"Date", Value::date(day(1994, 8, 15))},
                         {"Rank", Value::alpha("1,2")},
                         {"Desc", Value::memo(sanitizeMemoHtml(
                                      "<p>At <b>Rosa's</b>, corner of Main; and 5th \\ here</p>"))},
                         {"Notes", Value::memo("first, second; third")}}),
       .uid = "lunch@almanor"}};
  auto written = writeCalendar(appointments, {}, sys_days(1994y / 8 / 16));
  ASSERT_TRUE(written) << written.error().message;
  // The longest piece, 68 characters, stays below the 75 octets after which iCalendar lines are
  // folded; a fold inside a piece would keep it from being found.
  for (const char* expected :
       {"X-ALMANOR-RANK:\"1\\,2\"\r\n", "X-ALMANOR-NOTES:first\\, second\\; third\r\n",
        "X-ALT-DESC;FMTTYPE=text/html:<p>At <b>Rosa's</b>\\, corner of Main\\; "}) {
    EXPECT_NE(written->find(expected), std::string::npos) << expected << "\n" << *written;
  }
  auto read = readCalendar(*written, kAllTime);
  ASSERT_TRUE(read) << read.error().message;
  ASSERT_EQ(read->appointments.size(), 1U);
  // Reading must take the escapes off again, in the rank and in both memos.
  EXPECT_EQ(read->appointments[0].record, appointments[0].record) << *written;
}

TEST(Calendar, ADayPastWhatLibicalWritesIsAnError) {
  // The whole writing fails and no shortened calendar comes back. The message gives the kind, name
  // and day of the item, so the user can find it.
  auto written =
      writeCalendar({},
                    {{.record = record("CHORE.DB", {{"Name", Value::alpha("Far off")},
                                                    {"Started", Value::date(day(9999, 12, 31))}})}},
                    sys_days(2024y / 1 / 1));
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().message,
            "The to-do item \"Far off\" of December 31, 9999 cannot be written: iCalendar files "
            "here hold no day after the year 3000");
}

TEST(Calendar, ReadsTheExamplesOfRfc5545) {
  // Fixes the zone, since the expected 13:00 depends on it.
  const Zone zone("EST5EDT,M3.2.0,M11.1.0");
  auto read = readCalendar(calendar("BEGIN:VEVENT\r\n"
                                    "UID:19970610T172345Z-AF23B2@example.com\r\n"
                                    "DTSTAMP:19970610T172345Z\r\n"
                                    "DTSTART:19970714T170000Z\r\n"
                                    "DTEND:19970715T040000Z\r\n"
                                    "SUMMARY:Bastille Day Party\r\n"
                                    "END:VEVENT\r\n"
                                    "BEGIN:VEVENT\r\n"
                                    "UID:20070423T123432Z-541111@example.com\r\n"
                                    "DTSTAMP:20070423T123432Z\r\n"
                                    "DTSTART;VALUE=DATE:20070628\r\n"
                                    "DTEND;VALUE=DATE:20070709\r\n"
                                    "SUMMARY:Festival International de Jazz de Montreal\r\n"
                                    "TRANSP:TRANSPARENT\r\n"
                                    "END:VEVENT\r\n"
                                    "BEGIN:VTODO\r\n"
                                    "UID:20070313T123432Z-456553@example.com\r\n"
                                    "DTSTAMP:20070313T123432Z\r\n"
                                    "DUE;VALUE=DATE:20070501\r\n"
                                    "SUMMARY:Submit Quebec Income Tax Return for 2006\r\n"
                                    "CLASS:CONFIDENTIAL\r\n"
                                    "CATEGORIES:FAMILY,FINANCE\r\n"
                                    "STATUS:NEEDS-ACTION\r\n"
                                    "END:VTODO\r\n"
                                    "BEGIN:VTODO\r\n"
                                    "UID:20070514T103211Z-123404@example.com\r\n"
                                    "DTSTAMP:20070514T103211Z\r\n"
                                    "DTSTART:20070514T110000Z\r\n"
                                    "DUE:20070709T130000Z\r\n"
                                    "COMPLETED:20070707T100000Z\r\n"
                                    "SUMMARY:Submit Revised Internet-Draft\r\n"
                                    "PRIORITY:1\r\n"
                                    "STATUS:NEEDS-ACTION\r\n"
                                    "END:VTODO\r\n"),
                           kAllTime);
  ASSERT_TRUE(read) << read.error().message;
  // The entries are taken by index below, so a wrong count has to stop the test here.
  ASSERT_EQ(read->appointments.size(), 2U);
  ASSERT_EQ(read->toDos.size(), 2U);
  // 17:00 UTC is 13:00 in New York's summer; the time goes in front of the title.
  const Entry& party = read->appointments[0];
  EXPECT_EQ(field(party, "DIARY.DB", "Date"), Value::date(day(1997, 7, 14)));
  EXPECT_EQ(field(party, "DIARY.DB", "Name"), Value::alpha("13:00 Bastille Day Party"));
  // A calendar file has no task number, and the reader makes none up.
  EXPECT_TRUE(field(party, "DIARY.DB", "TaskNo").isBlank());
  EXPECT_EQ(party.uid, "19970610T172345Z-AF23B2@example.com");
  const Entry& festival = read->appointments[1];
  // The festival lasts until its DTEND in July, yet it becomes one appointment, on its first day.
  // A start without a time puts nothing in front of the title.
  EXPECT_EQ(field(festival, "DIARY.DB", "Date"), Value::date(day(2007, 6, 28)));
  EXPECT_EQ(field(festival, "DIARY.DB", "Name"),
            Value::alpha("Festival International de Jazz de Montreal"));

  const Entry& taxes = read->toDos[0];
  EXPECT_EQ(field(taxes, "CHORE.DB", "Name"),
            Value::alpha("Submit Quebec Income Tax Return for 2006"));
  // Neither COMPLETED nor PRIORITY is given, so both fields stay blank.
  EXPECT_TRUE(field(taxes, "CHORE.DB", "Finished").isBlank());
  EXPECT_TRUE(field(taxes, "CHORE.DB", "Rank").isBlank());
  // A to-do finished: its COMPLETED day, its start, ranked as the to-do form ranks finished items.
  const Entry& draft = read->toDos[1];
  // COMPLETED counts even though STATUS says NEEDS-ACTION, and the rank of a finished item takes
  // the place of PRIORITY:1.
  EXPECT_EQ(field(draft, "CHORE.DB", "Finished"), Value::date(day(2007, 7, 7)));
  EXPECT_EQ(field(draft, "CHORE.DB", "Started"), Value::date(day(2007, 5, 14)));
  EXPECT_EQ(field(draft, "CHORE.DB", "Rank"), Value::alpha("___ "));
  EXPECT_EQ(draft.uid, "20070514T103211Z-123404@example.com");
}

TEST(Calendar, AnEventInANamedZoneStartsAtTheMachinesTime) {
  // Berlin is an hour ahead of UTC in January, so 00:30 on the 10th is 23:30 on the 9th: the day
  // must move along with the time.
  const Zone zone("UTC0");
  auto read = readCalendar(
      calendar(
          "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
          "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
          "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
          "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
          "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
          "BEGIN:VEVENT\r\nUID:b\r\nDTSTAMP:20240101T000000Z\r\n"
          "DTSTART;TZID=Europe/Berlin:20240110T003000\r\nSUMMARY:Call Berlin\r\nEND:VEVENT\r\n"),
      kAllTime);
  ASSERT_TRUE(read) << read.error().message;
  ASSERT_EQ(read->appointments.size(), 1U);
  EXPECT_EQ(field(read->appointments[0], "DIARY.DB", "Date"), Value::date(day(2024, 1, 9)));
  EXPECT_EQ(field(read->appointments[0], "DIARY.DB", "Name"), Value::alpha("23:30 Call Berlin"));
}

TEST(Calendar, AToDoMarkedCompletedWithoutADayIsFinishedWhenLastWritten) {
  // There is no COMPLETED, so the day comes from DTSTAMP. That has no Z and is a local time, so 5
  // March holds in whatever zone the machine has. PRIORITY:2 gives way to the rank of finished
  // items.
  auto read =
      readCalendar(calendar("BEGIN:VTODO\r\nUID:x\r\nDTSTAMP:20240305T120000\r\nPRIORITY:2\r\n"
                            "SUMMARY:Call Bob\r\nSTATUS:COMPLETED\r\nEND:VTODO\r\n"),
                   kAllTime);
  ASSERT_TRUE(read) << read.error().message;
  ASSERT_EQ(read->toDos.size(), 1U);
  EXPECT_EQ(field(read->toDos[0], "CHORE.DB", "Finished"), Value::date(day(2024, 3, 5)));
  EXPECT_EQ(field(read->toDos[0], "CHORE.DB", "Rank"), Value::alpha("___ "));
}

TEST(Calendar, AWeeklyEventBecomesItsOccurrencesInFourWeeks) {
  // Tuesdays and Thursdays from 2 January 2024, with one day left out
  // (EXDATE) and one moved (RECURRENCE-ID); an event at a time of day.
  const std::string text = calendar(
      "BEGIN:VEVENT\r\nUID:swim@example.com\r\nDTSTAMP:20231201T000000Z\r\n"
      "DTSTART;VALUE=DATE:20240102\r\nRRULE:FREQ=WEEKLY;BYDAY=TU,TH\r\n"
      "EXDATE;VALUE=DATE:20240111\r\nSUMMARY:Swimming\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:swim@example.com\r\nDTSTAMP:20231201T000000Z\r\n"
      "RECURRENCE-ID;VALUE=DATE:20240116\r\nDTSTART;VALUE=DATE:20240117\r\n"
      "SUMMARY:Swimming (moved)\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:standup@example.com\r\nDTSTAMP:20231201T000000Z\r\n"
      "DTSTART:19990104T091500\r\nRRULE:FREQ=WEEKLY;BYDAY=MO\r\nSUMMARY:Standup\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:once@example.com\r\nDTSTAMP:20231201T000000Z\r\n"
      "DTSTART;VALUE=DATE:20230505\r\nSUMMARY:Outside the range, read all the "
      "same\r\nEND:VEVENT\r\n");
  // 1 January 2024 is a Monday and belongs to the range, as the first Standup shows. The range
  // limits only the recurring events; the single one of 2023 is read regardless.
  auto read = readCalendar(text, {day(2024, 1, 1), day(2024, 1, 28)});
  ASSERT_TRUE(read) << read.error().message;
  std::vector<std::string> got;
  for (const Entry& e : read->appointments) {
    // One line for each entry: its day, its name and, after #, the day the rule gave it. The two
    // days differ only for an occurrence that was moved.
    got.push_back(field(e, "DIARY.DB", "Date").toText() + " " +
                  std::string(*field(e, "DIARY.DB", "Name").text()) +
                  (e.occurrence ? " #" + Value::date(*e.occurrence).toText() : ""));
  }
  // The order is that of the events in the file, not of the days: the moved Swimming of the 17th
  // follows the whole series because its event does. The 11th is missing through EXDATE, and the
  // 16th appears only as the day the moved one came from.
  EXPECT_EQ(got, (std::vector<std::string>{
                     "01/02/24 Swimming #01/02/24", "01/04/24 Swimming #01/04/24",
                     "01/09/24 Swimming #01/09/24", "01/18/24 Swimming #01/18/24",
                     "01/23/24 Swimming #01/23/24", "01/25/24 Swimming #01/25/24",
                     "01/17/24 Swimming (moved) #01/16/24", "01/01/24 09:15 Standup #01/01/24",
                     "01/08/24 09:15 Standup #01/08/24", "01/15/24 09:15 Standup #01/15/24",
                     "01/22/24 09:15 Standup #01/22/24",
                     "05/05/23 Outside the range, read all the same"}));
  // Six Swimming days, the moved one and four Mondays make eleven; the single event has no
  // occurrence day.
  EXPECT_EQ(std::count_if(read->appointments.begin(), read->appointments.end(),
                          [](const Entry& e) { return e.occurrence.has_value(); }),
            11);
  for (const Entry& e : read->appointments) EXPECT_FALSE(e.uid.empty());
}

TEST(Calendar, ARuleTooDenseForTheRangeIsAnError) {
  // One occurrence a second makes 86400 on the first day, so the limit of 100000 is passed on 2
  // January, long before the range or the COUNT ends. The result is an error, not a list cut
  // short.
  auto read =
      readCalendar(calendar("BEGIN:VEVENT\r\nUID:x\r\nDTSTAMP:20240101T000000Z\r\n"
                            "DTSTART:20240101T000000\r\nRRULE:FREQ=SECONDLY;COUNT=10000000\r\n"
                            "END:VEVENT\r\n"),
                   {day(2024, 1, 1), day(2024, 12, 31)});
  ASSERT_FALSE(read);
  EXPECT_EQ(
      read.error().message,
      "Line 4: a recurrence that makes more than 100000 occurrences before the end of the range");
}

TEST(Calendar, BrokenFilesAreErrorsNamingTheLine) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::string event = "BEGIN:VEVENT\r\nUID:1\r\n";
  // A line that is wrong in itself is named by its own number. What is wrong with a component as a
  // whole, such as a missing start or a day that cannot be stored, is named by the line of its
  // BEGIN.
  const Case cases[] = {
      {calendar(event + "DTSTART;VALUE=DATE:20240101\r\nSUMMARY\r\nEND:VEVENT\r\n"),
       "Line 7: a line without a colon: \"SUMMARY\""},
      {calendar(event + "DTSTART:garbage\r\nEND:VEVENT\r\n"),
       "Line 6: a line libical does not read: \"DTSTART:garbage\""},
      {calendar(event + "DTSTART;VALUE=DATE:20240101\r\nRRULE:FREQ=SOMETIMES\r\nEND:VEVENT\r\n"),
       "Line 7: a line libical does not read: \"RRULE:FREQ=SOMETIMES\""},
      {calendar(event + "SUMMARY:no start\r\nEND:VEVENT\r\n"),
       "Line 4: an event without a start (DTSTART)"},
      {calendar(event + "DTSTART;VALUE=DATE:20240101\r\nEND:VTODO\r\n"),
       "Line 7: END:VTODO does not close BEGIN:VEVENT of line 4"},
      {calendar(event + "DTSTART;VALUE=DATE:20240101\r\nBEGIN:VALARM\r\nEND:VEVENT\r\n"),
       "Line 8: END:VEVENT does not close BEGIN:VALARM of line 7"},
      {"BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + event, "Line 3: BEGIN:VEVENT has no END:VEVENT"},
      {"BEGIN:VEVENT\r\nEND:VEVENT\r\n", "Line 1: BEGIN:VEVENT where a calendar should begin"},
      {"VERSION:2.0\r\n", "Line 1: a line outside any BEGIN:VCALENDAR and END:VCALENDAR"},
      {calendar(event + "DTSTART;VALUE=DATE:00000101\r\nEND:VEVENT\r\n"),
       "Line 4: an event on a day the planner cannot store"},
      {calendar(event + "DTSTART;VALUE=DATE:20240101\r\nSUMMARY:Caf\xE9\r\nEND:VEVENT\r\n"),
       "Line 7: text that is not UTF-8"},
      {calendar("BEGIN:VTIMEZONE\r\nTZID:Z\r\nBEGIN:STANDARD\r\nDTSTART:19671029T020000\r\n"
                "RRULE:FREQ=MINUTELY\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\n"
                "END:STANDARD\r\nEND:VTIMEZONE\r\n" +
                event + "DTSTART;TZID=Z:20261201T090000\r\nEND:VEVENT\r\n"),
       "Line 4: a time zone whose rule changes more than 1000 times in a hundred years"},
  };
  for (const Case& c : cases) {
    auto read = readCalendar(c.text, kAllTime);
    // Stops at the first file that is read after all, since there is then no error to compare; a
    // wrong message only fails its own case and the loop goes on.
    ASSERT_FALSE(read) << c.text;
    EXPECT_EQ(read.error().message, c.message) << c.text;
  }
}

}  // namespace
}  // namespace almanor::exchange
