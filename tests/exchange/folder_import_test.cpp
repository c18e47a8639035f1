// Importing files into a data folder and exporting them out again: the same
// file twice changes nothing, whatever its records lack or hold twice; an
// edited copy updates its records; hostile files store sound records or
// nothing, and the folder's check stays clean after every import.
#include "planner/exchange/folder_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "host/table/table.h"
#include "host/table/table_space.h"
#include "planner/exchange/folder_export.h"
#include "planner/tables/data_check.h"
#include "planner/tables/identity.h"
#include "planner/tables/system_tables.h"
#include "planner/tables/task_counter.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"

namespace almanor::exchange {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::isoDate;

using Records = testing::RecordsByUid;

std::string calendar(const std::string& components) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n" + components +
         "END:VCALENDAR\r\n";
}

std::string event(const std::string& properties) {
  return "BEGIN:VEVENT\r\nDTSTAMP:20260101T000000Z\r\n" + properties + "END:VEVENT\r\n";
}

std::string card(const std::string& properties) {
  return "BEGIN:VCARD\r\nVERSION:4.0\r\n" + properties + "END:VCARD\r\n";
}

std::string repeated(std::string_view text, int times) {
  std::string whole;
  for (int i = 0; i < times; ++i) whole += text;
  return whole;
}

// The same records, field by field, each difference named.
void expectSameRecords(const Records& got, const Records& wanted, std::string_view what) {
  // The loop below goes over the wanted records only, so a record too many shows up just in this
  // count.
  EXPECT_EQ(got.size(), wanted.size()) << what;
  for (const auto& [uid, fields] : wanted) {
    const auto found = got.find(uid);
    if (found == got.end()) {
      ADD_FAILURE() << what << ": no record " << uid;
      continue;
    }
    for (const auto& [name, text] : fields)
      EXPECT_EQ(found->second.at(name), text) << what << ": " << name << " of " << uid;
  }
}

// A temporary data folder with its system tables set up, for one test or one case of it. Imports
// made through its methods run as of a fixed day and are followed by the folder's check, whether
// they succeed or fail; a test that calls importFiles itself must call expectSound too.
class Folder {
 public:
  Folder() : space_(folder_.path()) {
    // The tables must exist before the first import. A constructor cannot use ASSERT, so a failure
    // here is recorded and the test goes on.
    Status set = tables::setUpDataDirectory(space_);
    EXPECT_TRUE(set) << set.error().message;
  }

  table::TableSpace& space() { return space_; }

  Result<ImportOutcome> import(const std::string& name, const std::string& text) {
    const fs::path file = folder_.path() / name;
    // Binary mode keeps bare CR, bare LF and NUL bytes as the test wrote them. The stream is a
    // temporary, closed at the end of this statement, so the text is in the file before the import
    // reads it.
    std::ofstream(file, std::ios::binary) << text;
    return importFile(file);
  }
  Result<ImportOutcome> importFile(const fs::path& file) {
    // The day is fixed so that the number of occurrences stored of a long or endless series does
    // not depend on when the test runs.
    auto outcome = importFiles({file}, space_, isoDate("2026-01-05"));
    expectSound();
    return outcome;
  }
  // Imports and fails the test unless it is stored; then imports the same
  // file again, which must change nothing.
  ImportOutcome importTwice(const std::string& name, const std::string& text) {
    auto first = import(name, text);
    EXPECT_TRUE(first) << first.error().message;
    if (!first) return {};
    // Taken with TaskNo and Modified, so that a second import which rewrote a record with the same
    // contents would still be seen.
    const std::map<std::string, Records> before = everything(true);
    auto second = import(name, text);
    EXPECT_TRUE(second) << second.error().message;
    if (second) {
      // The skipped count is left open: a file that holds one UID twice skips a record on the
      // second import as well.
      EXPECT_THAT(second->summary(), HasSubstr("0 added, 0 updated")) << name;
    }
    EXPECT_EQ(everything(true), before) << name;
    return *first;
  }

  // The records of a table by UID; TaskNo and Modified left out unless `all`.
  Records records(std::string_view file, bool all = false) {
    return testing::recordsByUid(folder_.path(), file, all);
  }
  std::map<std::string, Records> everything(bool all = false) {
    std::map<std::string, Records> tables;
    for (const char* file : {"DIARY.DB", "CHORE.DB", "CARD.DB"}) tables[file] = records(file, all);
    return tables;
  }

  // Turns each finding of the data check into a test failure that describes it; a folder without
  // findings adds nothing.
  void expectSound() {
    for (const tables::Finding& finding : tables::checkDataFolder(space_))
      ADD_FAILURE() << tables::describe(finding);
  }

 private:
  // Declared before the table space, which is built from its path. Members are destroyed in
  // reverse order, so the space goes before the folder it works in.
  testing::TempFolder folder_;
  table::TableSpace space_;
};

// Other programs' vCard 3.0 files often name their cards by nothing, some
// calendars their events and to-do items likewise: what the file says of a
// record names it then, so that a second import finds it.
TEST(FolderImport, ARecordWithoutUidIsFoundAgainByWhatItSays) {
  Folder folder;
  const std::string cards =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Adams;Ann;;;\r\nFN:Ann Adams\r\n"
      "TEL:555 1234\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bob Brown\r\nEND:VCARD\r\n";
  const std::string events =
      calendar(event("DTSTART;VALUE=DATE:20260106\r\nSUMMARY:Dentist\r\n") +
               event("DTSTART;VALUE=DATE:20260105\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n"
                     "SUMMARY:Weekly\r\n") +
               "BEGIN:VTODO\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Taxes\r\nEND:VTODO\r\n");
  EXPECT_EQ(folder.importTwice("cards.vcf", cards).added, 2);
  // One for the dentist, three for the weekly series, which is stored as a record per occurrence,
  // and one to-do item.
  EXPECT_EQ(folder.importTwice("events.ics", events).added, 5);
  for (const auto& [file, records] : folder.everything()) {
    for (const auto& [uid, fields] : records) {
      EXPECT_THAT(uid, ::testing::StartsWith("almanor-content-")) << file;
      // The made-up UID has to fit the field, which takes 255 characters.
      EXPECT_LE(uid.size(), 255U);
    }
  }
}

// A UID longer than the field holds is kept as a digest of it: the record
// is stored, exported under what it holds, and found again by the file.
TEST(FolderImport, AUidLongerThanTheFieldIsStoredAsItsDigest) {
  Folder folder;
  // The second event's UID is this one with an "x" after it. The two differ only past the field's
  // length, so cutting them off would make them one; the digest has to cover the whole UID.
  const std::string longUid(300, 'u');
  const std::string text =
      calendar(event("UID:" + longUid + "\r\nDTSTART;VALUE=DATE:20260106\r\nSUMMARY:Long\r\n") +
               event("UID:" + longUid +
                     "x\r\nDTSTART;VALUE=DATE:20260105\r\nRRULE:FREQ=DAILY;COUNT=2\r\n"
                     "SUMMARY:Longer\r\n"));
  // One single event and two days of the daily series. The three distinct keys checked below show
  // that neither the two UIDs nor the two occurrences fell together.
  EXPECT_EQ(folder.importTwice("long.ics", text).added, 3);
  const Records stored = folder.records("DIARY.DB");
  ASSERT_EQ(stored.size(), 3U);
  for (const auto& [uid, fields] : stored) EXPECT_LE(uid.size(), 255U) << uid;

  // The range spans both days used above, so the export holds the three records.
  auto exported =
      exportText(ExportKind::Appointments, {isoDate("2026-01-01"), isoDate("2026-01-31")},
                 folder.space(), std::chrono::sys_seconds{});
  ASSERT_TRUE(exported) << exported.error().message;
  Folder fresh;
  auto imported = fresh.import("out.ics", *exported);
  ASSERT_TRUE(imported) << imported.error().message;
  // The shortened UIDs fit the field, so a fresh folder keeps them as they are. TaskNo and
  // Modified are left out of this comparison.
  EXPECT_EQ(fresh.records("DIARY.DB"), stored);
  // Back in the first folder the exported UIDs must match the stored ones: three unchanged means
  // that none was taken for a new record.
  auto again = folder.import("out.ics", *exported);
  ASSERT_TRUE(again) << again.error().message;
  EXPECT_EQ(again->unchanged, 3);
}

// One UID twice in a table's share of the files: the one read last is
// stored, whether the second is in the same file or in an edited copy
// imported with it; an event and a to-do item of one UID lie in tables of
// their own and are both stored.
TEST(FolderImport, OfRecordsSharingAUidTheLastReadIsStored) {
  Folder folder;
  const std::string twice = calendar(
      event("UID:twice\r\nDTSTART;VALUE=DATE:20260106\r\nSUMMARY:First\r\n") +
      event("UID:twice\r\nDTSTART;VALUE=DATE:20260107\r\nSUMMARY:Second\r\n") +
      "BEGIN:VTODO\r\nUID:twice\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Also\r\nEND:VTODO\r\n");
  const ImportOutcome outcome = folder.importTwice("twice.ics", twice);
  // "Second" and the to-do item are added and "First" is skipped. A skipped record does not fail
  // the import; it is listed with its name, its day and the reason.
  EXPECT_EQ(outcome.summary(), "2 added, 0 updated, 1 skipped");
  ASSERT_EQ(outcome.skipped.size(), 1U);
  EXPECT_EQ(outcome.skipped[0].record, "the appointment \"First\" on 01/06/26");
  EXPECT_EQ(outcome.skipped[0].detail, "the same UID comes again later in twice.ics");
  EXPECT_EQ(folder.records("DIARY.DB").at("twice").at("Name"), "Second");
  EXPECT_EQ(folder.records("CHORE.DB").at("twice").at("Name"), "Also");

  Folder both;
  const std::string edited =
      calendar(event("UID:twice\r\nDTSTART;VALUE=DATE:20260107\r\nSUMMARY:Edited\r\n"));
  // These two files lie outside the data folder and are handed to one importFiles call, which the
  // fixture's import, taking one file at a time, cannot do.
  const fs::path original = fs::temp_directory_path() / "almanor-twice-original.ics";
  const fs::path copy = fs::temp_directory_path() / "almanor-twice-copy.ics";
  std::ofstream(original, std::ios::binary) << twice;
  std::ofstream(copy, std::ios::binary) << edited;
  // The order of the list decides: the copy is read last, so its record is the one stored.
  auto together = importFiles({original, copy}, both.space(), isoDate("2026-01-05"));
  // Removed before the assertion, which would leave the test on failure and the files behind.
  fs::remove(original);
  fs::remove(copy);
  ASSERT_TRUE(together) << together.error().message;
  // "First" and "Second" both give way to "Edited", which comes after them.
  EXPECT_EQ(together->skipped.size(), 2U);
  EXPECT_EQ(both.records("DIARY.DB").at("twice").at("Name"), "Edited");
  // The import above went past the fixture, so the check has to be asked for here.
  both.expectSound();
}

// An occurrence a file gives apart (RECURRENCE-ID, moved to another day)
// beside its series: each occurrence is its own record, found again.
TEST(FolderImport, AMovedOccurrenceBesideItsSeriesIsFoundAgain) {
  Folder folder;
  const std::string text = calendar(
      event("UID:series\r\nDTSTART;VALUE=DATE:20260105\r\nRRULE:FREQ=DAILY;COUNT=3\r\n"
            "SUMMARY:Daily\r\n") +
      event("UID:series\r\nRECURRENCE-ID;VALUE=DATE:20260106\r\nDTSTART;VALUE=DATE:20260109\r\n"
            "SUMMARY:Moved\r\n"));
  // The series gives January 5, 6 and 7. The moved event takes the place of the 6th instead of
  // adding a fourth record.
  EXPECT_EQ(folder.importTwice("series.ics", text).added, 3);
  const Records stored = folder.records("DIARY.DB");
  ASSERT_EQ(stored.size(), 3U);
  EXPECT_EQ(stored.at("series/2026-01-05").at("Name"), "Daily");
  // The key carries the day the occurrence had in its series, from RECURRENCE-ID, and not the day
  // it moved to. Were the new day used, the record would be "series/2026-01-09" and the 6th would
  // seem to be missing.
  EXPECT_EQ(stored.at("series/2026-01-06").at("Name"), "Moved");
  EXPECT_EQ(stored.at("series/2026-01-06").at("Date"), "01/09/26");
  EXPECT_EQ(stored.at("series/2026-01-07").at("Name"), "Daily");
}

// The file's version wins over an edit made in the planner since the last
// import; an edit the table refuses (an alias another card holds) leaves
// the card as it was and is named.
TEST(FolderImport, TheFilesVersionWinsOverAnEditInThePlanner) {
  Folder folder;
  const std::string cards = card("UID:ann\r\nFN:Ann Adams\r\nX-ALMANOR-ALIAS:Ann\r\n") +
                            card("UID:bob\r\nFN:Bob Brown\r\nX-ALMANOR-ALIAS:Bob\r\n");
  ASSERT_TRUE(folder.import("cards.vcf", cards));
  const Records imported = folder.records("CARD.DB");
  testing::updateFirst(folder.space(), "CARD.DB", {{"First", Value::alpha("Edited")}});
  // Makes sure that the edit took hold; otherwise the import below would have nothing to undo and
  // the test would prove nothing.
  ASSERT_NE(folder.records("CARD.DB"), imported);
  auto again = folder.import("cards.vcf", cards);
  ASSERT_TRUE(again) << again.error().message;
  // Only the edited card differs from the file, so one is updated and the other is left untouched.
  EXPECT_EQ(again->summary(), "0 added, 1 updated, 0 skipped (1 unchanged)");
  EXPECT_EQ(folder.records("CARD.DB"), imported);

  // Bob's card now claims the alias that Ann's card holds in the table.
  const std::string clash = card("UID:bob\r\nFN:Bob Brown\r\nX-ALMANOR-ALIAS:Ann\r\n");
  auto refused = folder.import("clash.vcf", clash);
  // The import as a whole succeeds: a record the table refuses is skipped and named, whereas a
  // file that cannot be read stores nothing.
  ASSERT_TRUE(refused) << refused.error().message;
  ASSERT_EQ(refused->skipped.size(), 1U);
  EXPECT_EQ(refused->skipped[0].record, "the card \"Ann\"");
  EXPECT_THAT(refused->skipped[0].detail, HasSubstr("Key violation"));
  EXPECT_EQ(folder.records("CARD.DB"), imported);
}

// Files no table can take, or that libical would walk for hours: refused,
// naming the line, with nothing of them stored.
TEST(HostileFiles, WhatCannotBeStoredIsRefusedNamingItsLine) {
  const auto rule = [](std::string_view rrule) {
    return calendar(event("UID:r\r\nDTSTART:20260105T090000Z\r\nRRULE:" + std::string(rrule) +
                          "\r\nSUMMARY:Often\r\n"));
  };
  // Shared by the rules of events and of time zones; for a zone the message puts "a time zone
  // with" before it.
  const std::string dense = "a recurrence by the hour, minute or second limited to certain";
  const struct {
    const char* name;
    std::string text;
    std::string message;
  } cases[] = {
      {"broken-fold.ics",
       calendar(event("UID:u\r\nDTSTART;VALUE=DATE:20260106\r\nSUMMARY:ab\xC3\r\n \xA9\xFF\r\n")),
       "Line 8: text that is not UTF-8"},
      {"bom-between.ics",
       calendar(event("UID:a\r\nDTSTART;VALUE=DATE:20260106\r\n") + "\xEF\xBB\xBF" +
                event("UID:b\r\nDTSTART;VALUE=DATE:20260106\r\n")),
       "Line 9: a line that does not start with a property name"},
      {"nul.vcf", card(std::string("UID:n\r\nFN:An\0n\r\n", 16)),
       "Line 4: a line holding a NUL byte: \"FN:An\"\n"},
      {"nul.ics",
       calendar(event(std::string("UID:n\r\nDTSTART;VALUE=DATE:20260106\r\nSUMMARY:A\0\r\n", 48))),
       "Line 8: a line holding a NUL byte"},
      {"nul-encoded.vcf",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nFN;ENCODING=QUOTED-PRINTABLE:An=00n\r\nEND:VCARD\r\n",
       "Line 3: a value holding a NUL byte"},
      {"year-10000.ics", calendar(event("UID:y\r\nDTSTART;VALUE=DATE:100000106\r\n")),
       "Line 7: a line libical does not read"},
      {"year-0.ics", calendar(event("UID:y\r\nDTSTART;VALUE=DATE:00001231\r\n")),
       "Line 4: an event on a day the planner cannot store"},
      {"hourly-feb-30.ics", rule("FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30"), "Line 4: " + dense},
      {"minutely-first-monday.ics", rule("FREQ=MINUTELY;BYDAY=1MO"), "Line 4: " + dense},
      {"secondly-in-march.ics", rule("FREQ=SECONDLY;BYMONTH=3;COUNT=2"), "Line 4: " + dense},
      {"zone-by-the-minute.ics",
       calendar("BEGIN:VTIMEZONE\r\nTZID:Odd\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                "RRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30\r\nTZOFFSETFROM:+0100\r\n"
                "TZOFFSETTO:+0000\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n" +
                event("UID:z\r\nDTSTART;TZID=Odd:20260106T100000\r\n")),
       "Line 4: a time zone with " + dense},
      {"version-2.1.vcf", "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Old\r\nEND:VCARD\r\n",
       "Line 2: vCard version 2.1 is not read"},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so that a record found afterwards can only come from this file.
    Folder folder;
    auto imported = folder.import(c.name, c.text);
    ASSERT_FALSE(imported) << c.name << ": " << imported->summary();
    EXPECT_THAT(imported.error().message, HasSubstr(std::string(c.name) + ": " + c.message))
        << c.name;
    EXPECT_THAT(imported.error().message, HasSubstr("Nothing was imported.")) << c.name;
    // Nothing may be left in any of the three tables, not even the sound event that stands before
    // the broken line in "bom-between.ics".
    for (const auto& [file, records] : folder.everything()) EXPECT_TRUE(records.empty()) << c.name;
  }
}

// Files that are large, dense or odd but hold what the tables take: stored
// in bounded time, soundly, and a second import changes nothing.
TEST(HostileFiles, WhatCanBeStoredComesInSoundAndOnceInBoundedTime) {
  // Ten thousand events on one day, told apart by their UIDs alone.
  std::string manyEvents;
  for (int i = 0; i < 10000; ++i) {
    manyEvents += event("UID:e" + std::to_string(i) + "\r\nDTSTART;VALUE=DATE:20260106\r\n" +
                        "SUMMARY:Event " + std::to_string(i) + "\r\n");
  }
  std::string exdates;
  // One excluded minute after another from January 5, 00:00. For i = 1500 the day is 5 + 1 = 6,
  // the hour 25 % 24 = 1 and the minute 0, which gives 20260106T010000Z. The last, i = 4999, is
  // January 8, 11:19.
  for (int i = 0; i < 5000; ++i) {
    char line[40];
    std::snprintf(line, sizeof line, "EXDATE:202601%02dT%02d%02d00Z\r\n", 5 + i / 1440, i / 60 % 24,
                  i % 60);
    exdates += line;
  }
  // The offsets lie nearly a day to either side of UTC, so converting a time with them can carry
  // it over midnight.
  const std::string zone =
      "BEGIN:VTIMEZONE\r\nTZID:Odd\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
      "TZOFFSETFROM:+2359\r\nTZOFFSETTO:-2359\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
  const struct {
    const char* name;
    std::string text;
    const char* table;
    // Occurrences on one day make one record: 72 hours from midnight give 3. The 7200 minutes
    // cover January 5 to 9, and the exclusions take those up to January 8, 11:19, which leaves two
    // days. Long series are stored only in part: 734 days from January 6, 2026 reach January 9,
    // 2028, far short of the COUNT of a billion, and the endless series from 1900 gives 1099,
    // which is 365 more.
    std::size_t records;
  } cases[] = {
      {"many-events.ics", calendar(manyEvents), "DIARY.DB", 10000},
      {"cr-only.ics",
       "BEGIN:VCALENDAR\rVERSION:2.0\rPRODID:x\rBEGIN:VEVENT\rUID:cr\rDTSTAMP:20260101T000000Z\r"
       "DTSTART;VALUE=DATE:20260106\rSUMMARY:CR\rEND:VEVENT\rEND:VCALENDAR\r",
       "DIARY.DB", 1},
      {"mixed-ends.ics",
       "BEGIN:VCALENDAR\r\nVERSION:2.0\nPRODID:x\rBEGIN:VEVENT\n\rUID:mx\r\n"
       "DTSTAMP:20260101T000000Z\rDTSTART;VALUE=DATE:20260106\nSUMMARY:M\r\n ixed\rEND:VEVENT\n"
       "END:VCALENDAR",
       "DIARY.DB", 1},
      {"deep-fold.ics",
       calendar(event("UID:f\r\nDTSTART;VALUE=DATE:20260106\r\nSUMMARY:a" +
                      repeated("\r\n b", 200000) + "\r\n")),
       "DIARY.DB", 1},
      {"long-line.ics",
       calendar(event("UID:l\r\nDTSTART;VALUE=DATE:20260106\r\nSUMMARY:" +
                      std::string(std::size_t{4} << 20, 'x') +
                      "\r\nDESCRIPTION:" + std::string(std::size_t{4} << 20, 'y') + "\r\n")),
       "DIARY.DB", 1},
      {"first-and-last-day.ics",
       calendar(event("UID:a\r\nDTSTART;VALUE=DATE:00010101\r\n") +
                event("UID:z\r\nDTSTART;VALUE=DATE:99991231\r\n")),
       "DIARY.DB", 2},
      {"count-a-billion.ics",
       calendar(
           event("UID:c\r\nDTSTART;VALUE=DATE:20260106\r\nRRULE:FREQ=DAILY;COUNT=1000000000\r\n")),
       "DIARY.DB", 734},
      {"endless.ics",
       calendar(event("UID:e\r\nDTSTART;VALUE=DATE:19000101\r\nRRULE:FREQ=DAILY\r\n")), "DIARY.DB",
       1099},
      {"hourly.ics",
       calendar(event("UID:h\r\nDTSTART:20260105T000000Z\r\nRRULE:FREQ=HOURLY;COUNT=72\r\n")),
       "DIARY.DB", 3},
      {"thousands-of-exdates.ics",
       calendar(event("UID:x\r\nDTSTART:20260105T000000Z\r\nRRULE:FREQ=MINUTELY;COUNT=7200\r\n" +
                      exdates)),
       "DIARY.DB", 2},
      {"odd-zone.ics", calendar(zone + event("UID:o\r\nDTSTART;TZID=Odd:20260106T100000\r\n")),
       "DIARY.DB", 1},
      {"empty-values.ics",
       calendar(event("UID:\r\nDTSTART;VALUE=DATE:20260106\r\nSUMMARY:Bare\r\nDESCRIPTION:\r\n"
                      "LOCATION:\r\nX-OTHER;P=1:\r\n")),
       "DIARY.DB", 1},
      {"many-phones.vcf", card("UID:t\r\nFN:Tel Many\r\n" + repeated("TEL:555 1234\r\n", 10000)),
       "CARD.DB", 1},
      {"control-characters.vcf", card("UID:ctl\r\nFN:Ann\x01\x1b Adams\r\nNOTE:a\x7f\\nb\r\n"),
       "CARD.DB", 1},
  };
  for (const auto& c : cases) {
    Folder folder;
    // A steady clock, since a change of the system's time must not alter the result. The limit
    // covers both imports with their checks and comparisons.
    const auto started = std::chrono::steady_clock::now();
    folder.importTwice(c.name, c.text);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << c.name;
    // An import can succeed and still skip records, so the number stored is checked as well.
    EXPECT_EQ(folder.records(c.table).size(), c.records) << c.name;
  }
}

// Records whose texts hold every character the formats escape, fill their
// fields to the last character in multi-byte UTF-8, or lie on the first and
// last days the planner stores: exported and imported into a fresh folder,
// they come back the same.
TEST(ExportAndImport, SpecialTextsAndFullFieldsComeBackTheSame) {
  Folder source;
  // Holds the separators and escapes of both formats along with quotes and a caret, so that a
  // character escaped on export but not restored on import shows up as a difference.
  const std::string special = "a,b;c\\d:e \"f\" ^g 'h'";
  const std::string html = "<p>One, two; three\\four</p><p>Second: \"quoted\" ^ line</p>";
  // Inserts straight into the source table, without the importer, so that what is exported does
  // not depend on how an import would have stored it. An ASSERT in here leaves only the lambda,
  // not the test.
  const auto add = [&](std::string_view file, tables::FieldValues values) {
    table::Record added = testing::record(file, values);
    auto t = source.space().open(file);
    ASSERT_TRUE(t) << t.error().message;
    // Tables that have this field need a number of their own for the record, drawn from the
    // folder's counter; for others the step is skipped.
    if (const auto taskNo = (*t)->definition().fieldIndex(tables::TaskCounter::kNumber))
      added[*taskNo] = Value::number(tables::TaskCounter::next(source.space()));
    auto id = (*t)->insert(added);
    ASSERT_TRUE(id) << file << ": " << id.error().message;
  };
  add("DIARY.DB", {{"Date", Value::date(isoDate("2026-01-06"))},
                   {"Name", Value::alpha(special)},
                   {"Rank", Value::alpha("3")},
                   {"Desc", Value::memo(html)}});
  // The name is 55 characters but 165 octets, and the notes hold 80 characters of four octets.
  // Both are too long for one physical line, so they are folded on export and must be joined
  // without harm to a character.
  add("DIARY.DB", {{"Date", Value::date(isoDate("2026-01-07"))},
                   {"Name", Value::alpha(repeated("\xE2\x82\xAC", 55))},
                   {"Notes", Value::memo("<p>" + repeated("\xF0\x9F\x98\x80", 80) + "</p>")}});
  // The earliest day that can be stored, with two spaces in the name that must not shrink to one.
  add("DIARY.DB", {{"Date", Value::date(kFirstDate)}, {"Name", Value::alpha("First  day")}});
  // Spaces at the ends of a text belong to it and must survive; the rank with a trailing space
  // below tests the same for to-do items.
  add("CARD.DB", {{"Alias", Value::alpha(" spaced ")}, {"Last", Value::alpha(" Last ")}});
  add("CHORE.DB", {{"Name", Value::alpha(special)},
                   {"Rank", Value::alpha("___ ")},
                   {"Started", Value::date(isoDate("2026-01-02"))},
                   {"Finished", Value::date(isoDate("2026-01-04"))},
                   {"Notes", Value::memo(html)}});
  // Fills the parts of a card that are written as structured values with the very characters that
  // separate the parts. The UID has 255 characters in 510 octets: the field's limit counts
  // characters, so this one must not be replaced by a digest.
  add("CARD.DB", {{"Alias", Value::alpha("a,b;c\\d")},
                  {"Last", Value::alpha("O'Neil; Jr")},
                  {"First", Value::alpha("Ann, Marie")},
                  {"Firm", Value::alpha("A\\B, Inc.; Div")},
                  {"Phone", Value::alpha("(555) 123-4567")},
                  {"Ext", Value::alpha("12")},
                  {"Address1", Value::alpha("1 Main St, Apt 2")},
                  {"Address2", Value::alpha("c/o; x")},
                  {"City", Value::alpha("Saint-\xC3\x89loi")},
                  {"State", Value::alpha("Qu\xC3\xA9"
                                         "bec")},
                  {"Zip", Value::alpha("H0H 0H0")},
                  {"Notes", Value::memo(html)},
                  {"UID", Value::alpha(repeated("\xC3\xA9", 255))}});
  // A card with a firm but no first or last name, its alias and firm filled with characters of two
  // and three octets.
  add("CARD.DB", {{"Alias", Value::alpha(repeated("\xC3\xA9", 20))},
                  {"Firm", Value::alpha(repeated("\xE2\x82\xAC", 30))}});

  // One target takes the three exports in turn, so the appointments and to-do items also have to
  // keep to their own tables.
  Folder target;
  const std::pair<ExportKind, const char*> kinds[] = {{ExportKind::Appointments, "DIARY.DB"},
                                                      {ExportKind::ToDos, "CHORE.DB"},
                                                      {ExportKind::Cards, "CARD.DB"}};
  for (const auto& [kind, file] : kinds) {
    // The range runs from the first to the last day that can be stored, so the appointment on the
    // first day is not left out. The time handed over is a fixed one, 20000 days after the epoch.
    auto text = exportText(kind, {kFirstDate, kLastDate}, source.space(),
                           std::chrono::sys_seconds{std::chrono::hours(24 * 20000)});
    ASSERT_TRUE(text) << file << ": " << text.error().message;
    auto imported = target.import(kind == ExportKind::Cards ? "out.vcf" : "out.ics", *text);
    ASSERT_TRUE(imported) << file << ": " << imported.error().message;
    // A field cut to fit would be listed here, and full fields must not be cut. The text after <<
    // is evaluated only on failure, when the list has an entry to show.
    EXPECT_TRUE(imported->shortened.empty()) << file << ": " << imported->shortened[0].detail;
    // Compared without TaskNo and Modified, which records() leaves out by default.
    expectSameRecords(target.records(file), source.records(file), file);
  }
}

}  // namespace
}  // namespace almanor::exchange
