// The planner's File menu with the real forms: import of iCalendar and vCard
// files into the week shown, the note on recurring events, the exports read
// back, a cancelled chooser, a broken file, what is no calendar or card
// file, open companion forms following an import, an import beside an
// unposted change in the appointment form, and the sync entry, which runs
// the program's "Sync" command. Each run ends with the check of the data
// folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "host/core/clock.h"
#include "host/form/engine.h"
#include "host/form/form_modules.h"
#include "host/script/script_run.h"
#include "host/table/table.h"
#include "host/table/table_space.h"
#include "planner/exchange/folder_import.h"
#include "planner/tables/system_tables.h"
#include "tests/support/records.h"
#include "tests/support/scenario.h"
#include "tests/support/temp_folder.h"

namespace almanor {
namespace {

using ::testing::HasSubstr;

constexpr const char* kWeek =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n"
    "BEGIN:VEVENT\r\nUID:visit\r\nDTSTAMP:19940801T000000Z\r\nDTSTART;VALUE=DATE:19940816\r\n"
    "SUMMARY:Visit\r\nEND:VEVENT\r\n"
    "BEGIN:VTODO\r\nUID:stamps\r\nDTSTAMP:19940801T000000Z\r\nSUMMARY:Buy stamps\r\nEND:VTODO\r\n"
    "END:VCALENDAR\r\n";
constexpr const char* kCards =
    "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:ann\r\nFN:Ann Lee\r\nN:Lee;Ann;;;\r\nEND:VCARD\r\n";
// The appointment seeded below, renamed by another program.
constexpr const char* kRenamedDentist =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n"
    "BEGIN:VEVENT\r\nUID:dentist\r\nDTSTAMP:19940801T000000Z\r\nDTSTART;VALUE=DATE:19940816\r\n"
    "SUMMARY:Dentist at nine\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
// A weekly and a yearly event, the weekly one with one occurrence given apart.
constexpr const char* kRecurring =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n"
    "BEGIN:VEVENT\r\nUID:choir\r\nDTSTAMP:19940801T000000Z\r\nDTSTART;VALUE=DATE:19940817\r\n"
    "RRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:Choir\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:choir\r\nDTSTAMP:19940801T000000Z\r\n"
    "RECURRENCE-ID;VALUE=DATE:19940824\r\nDTSTART;VALUE=DATE:19940825\r\n"
    "SUMMARY:Choir, moved\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:birthday\r\nDTSTAMP:19940801T000000Z\r\nDTSTART;VALUE=DATE:19900820\r\n"
    "RRULE:FREQ=YEARLY\r\nSUMMARY:Birthday\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";
// The card of kCards with another last name.
constexpr const char* kCardsRenamed =
    "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:ann\r\nFN:Ann Hall\r\nN:Hall;Ann;;;\r\n"
    "X-ALMANOR-ALIAS:Ann Lee\r\nEND:VCARD\r\n";
// Its fourth line is no content line.
constexpr const char* kBroken =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nno colon here\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

const std::vector<std::string> kStart = {
    "start alm.FDL",
    "expect active Almanor",
};

class FileMenu : public ::testing::Test {
 protected:
  FileMenu() : space_(folder_.path()) {
    Status set = tables::setUpDataDirectory(space_);
    EXPECT_TRUE(set) << set.error().message;
    auto diary = space_.open("DIARY.DB");
    EXPECT_TRUE(diary);
    EXPECT_TRUE((*diary)->insert(
        testing::record("DIARY.DB", {{"Date", Value::date(testing::isoDate("1994-08-16"))},
                                     {"Name", Value::alpha("Dentist")},
                                     {"UID", Value::alpha("dentist")},
                                     {"TaskNo", Value::number(1)}})));
    testing::updateFirst(space_, "VAR.DB", {{"LastTaskNo", Value::number(1)}});
  }

  std::filesystem::path file(const std::string& name) const { return folder_.path() / name; }
  void write(const std::string& name, const char* text) const {
    std::ofstream(file(name), std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::int64_t count(const char* table) {
    auto t = space_.open(table);
    EXPECT_TRUE(t) << table;
    return t ? (*t)->count() : -1;
  }

  // Runs the lines after the planner's start, closes the windows as the
  // user would, and checks the folder; every line must pass.
  void run(const std::vector<std::string>& lines, form::ProgramCommands commands = {}) {
    std::ostringstream out;
    {
      script::ScriptRun script("file_menu", space_, clock_, modules_, out, std::move(commands));
      std::vector<std::string> all = kStart;
      all.insert(all.end(), lines.begin(), lines.end());
      if (script.runLines(all)) script.finish();
      EXPECT_EQ(script.summary(), 0) << out.str();
    }
    testing::expectConsistentFolder(space_);
  }

  testing::TempFolder folder_;
  table::TableSpace space_;
  FixedClock clock_{testing::isoDate("1994-08-16")};
  form::FormModules modules_{ALMANOR_TEST_FORM_DIR};
};

TEST_F(FileMenu, ImportedRecordsShowInTheWeekAndTheListsAndAreNotAddedTwice) {
  write("week.ics", kWeek);
  write("people.vcf", kCards);
  run({
      "file week.ics people.vcf",
      "command Almanor \"File Import...\"",
      "expect status \"3 added, 0 updated, 0 skipped\"",
      "expect nobox",
      "expect value Almanor TUE.TueRecord.Name 1 Dentist",
      "expect value Almanor TUE.TueRecord.Name 2 Visit",
      "expect value Almanor CHORE.ChoreRecord.Name 1 \"Buy stamps\"",
      "file week.ics people.vcf",
      "command Almanor \"File Import...\"",
      "expect status \"0 added, 0 updated, 0 skipped (3 unchanged)\"",
      "expect rows DIARY.DB 2",
  });
  EXPECT_EQ(count("CHORE.DB"), 1);
  EXPECT_EQ(count("CARD.DB"), 1);
}

// The status line names the recurring events and the days they were
// expanded into: the weeks the week list offers around today.
TEST_F(FileMenu, AnImportOfRecurringEventsSaysWhichDaysTheyFill) {
  write("recurring.ics", kRecurring);
  run({
      "file recurring.ics",
      "command Almanor \"File Import...\"",
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line, too long for one literal
      "expect status \"6 added, 0 updated, 0 skipped; 2 recurring events shown from 08/16/93 "
      "to 08/18/96\"",
      "expect nobox",
      "expect value Almanor SAT.SatRecord.Name 1 Birthday",
      "expect value Almanor WED.WedRecord.Name 1 Choir",
      "file recurring.ics",
      "command Almanor \"File Import...\"",
      "expect status \"0 added, 0 updated, 0 skipped (6 unchanged); 2 recurring events shown "
      "from 08/16/93 to 08/18/96\"",
  });
}

// Each export read back into a fresh folder gives the same records.
TEST_F(FileMenu, EachExportHoldsItsRecords) {
  write("week.ics", kWeek);
  write("people.vcf", kCards);
  run({
      "file week.ics people.vcf",
      "command Almanor \"File Import...\"",
      "file out-appointments.ics",
      "command Almanor \"File Export Appointments...\"",
      "expect status \"Appointments exported to " + file("out-appointments.ics").string() + "\"",
      "file out-todo.ics",
      "command Almanor \"File Export To-Do Items...\"",
      "file out-cards.vcf",
      "command Almanor \"File Export Cards...\"",
      "expect status \"Cards exported to " + file("out-cards.vcf").string() + "\"",
      "expect nobox",
  });
  EXPECT_THAT(read("out-appointments.ics"), HasSubstr("SUMMARY:Dentist"));
  EXPECT_THAT(read("out-appointments.ics"), HasSubstr("SUMMARY:Visit"));
  EXPECT_THAT(read("out-appointments.ics"), ::testing::Not(HasSubstr("VTODO")));
  EXPECT_THAT(read("out-todo.ics"), HasSubstr("SUMMARY:Buy stamps"));
  EXPECT_THAT(read("out-todo.ics"), ::testing::Not(HasSubstr("VEVENT")));
  EXPECT_THAT(read("out-cards.vcf"), HasSubstr("FN:Ann Lee"));

  testing::TempFolder fresh;
  table::TableSpace other(fresh.path());
  ASSERT_TRUE(tables::setUpDataDirectory(other));
  auto back = exchange::importFiles(
      {file("out-appointments.ics"), file("out-todo.ics"), file("out-cards.vcf")}, other,
      testing::isoDate("1994-08-16"));
  ASSERT_TRUE(back) << back.error().message;
  EXPECT_EQ(back->summary(), "4 added, 0 updated, 0 skipped");
  testing::expectConsistentFolder(other);
}

TEST_F(FileMenu, ACancelledChooserDoesNothing) {
  run({
      "file cancel",
      "command Almanor \"File Import...\"",
      "file cancel",
      "command Almanor \"File Export Cards...\"",
      "expect status \"\"",
      "expect nobox",
      "expect rows DIARY.DB 1",
  });
  EXPECT_FALSE(std::filesystem::exists(file("cards.vcf")));
}

// A chooser with no answer queued is a script's fault: the run stops there,
// and a queued answer no chooser took is reported at its end.
TEST_F(FileMenu, AChooserWithoutAQueuedFileStopsTheRun) {
  std::ostringstream out;
  script::ScriptRun script("file_menu", space_, clock_, modules_, out);
  std::vector<std::string> lines = kStart;
  lines.push_back("command Almanor \"File Import...\"");
  EXPECT_FALSE(script.runLines(lines));
  EXPECT_THAT(out.str(), HasSubstr("the file chooser \"Import\" found no file"));

  std::ostringstream unused;
  script::ScriptRun again("file_menu", space_, clock_, modules_, unused);
  ASSERT_TRUE(again.runLines({"start alm.FDL", "file week.ics"}));
  again.finish();
  EXPECT_EQ(again.summary(), 1);
  EXPECT_THAT(unused.str(), HasSubstr("file_menu:end: file \"" + file("week.ics").string() +
                                      "\"\n  expected: a file chooser to take the answer"));
}

TEST_F(FileMenu, ABrokenFileStoresNothingAndNamesItsLine) {
  write("week.ics", kWeek);
  write("broken.ics", kBroken);
  run({
      "file week.ics broken.ics",
      "answer Error OK",
      "command Almanor \"File Import...\"",
      "expect box Error \"" + file("broken.ics").string() +
          ": Line 4: a line without a colon: \\\"no colon here\\\"\nNothing was imported.\"",
      "expect status \"\"",
      "expect rows DIARY.DB 1",
      "expect rows CHORE.DB 0",
  });
}

// What cannot be imported, chosen beside a good file: an "Error" box says
// why, and nothing of either file is stored. (Root reads a file whatever
// its mode, so the unreadable one is left out then.)
TEST_F(FileMenu, WhatIsNoCalendarOrCardFileStoresNothing) {
  write("week.ics", kWeek);
  write("notes.txt", "Shopping list\n");
  std::filesystem::create_directory(file("folder.ics"));
  write("locked.ics", kWeek);
  std::filesystem::permissions(file("locked.ics"), std::filesystem::perms::none);
  struct Case {
    std::string name;
    std::string message;
  };
  std::vector<Case> cases = {
      {"notes.txt",
       file("notes.txt").string() + ": neither an iCalendar (.ics) nor a vCard (.vcf) file"},
      {"folder.ics", file("folder.ics").string() + " is not a file"},
      {"gone.ics", "The file " + file("gone.ics").string() + " cannot be read"},
  };
  if (geteuid() != 0)
    cases.push_back({"locked.ics", "The file " + file("locked.ics").string() + " cannot be read"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run({
        "file week.ics " + c.name,
        "answer Error OK",
        "command Almanor \"File Import...\"",
        "expect box Error \"" + c.message + "\nNothing was imported.\"",
        "expect status \"\"",
        "expect rows DIARY.DB 1",
        "expect rows CHORE.DB 0",
    });
  }
}

// The appointment form holds an unposted change of the record an import
// renames: the import stores its version, and the form's later post wins
// for the field it changed.
TEST_F(FileMenu, AnImportBesideAnUnpostedChangeLeavesTheLaterPost) {
  write("renamed.ics", kRenamedDentist);
  run({
      "click Almanor TUE.TueRecord.Name",
      "click Almanor TUE.TueRecord.Name",
      "expect active Calendar",
      "key Calendar FieldGroup.Name F9",
      "type Calendar FieldGroup.Name \"Dentist, Dr Hall\"",
      "key Calendar FieldGroup.Name Tab",
      "expect locked Calendar FieldGroup yes",
      "activate Almanor",
      "file renamed.ics",
      "command Almanor \"File Import...\"",
      "expect status \"0 added, 1 updated, 0 skipped\"",
      "expect value Almanor TUE.TueRecord.Name 1 \"Dentist at nine\"",
      "activate Calendar",
      "expect value Calendar FieldGroup.Name \"Dentist, Dr Hall\"",
      "answer \"Save changes\" Yes",
      "click Calendar Close_Button",
      "expect box \"Save changes\" \"Do you want to save your changes to this record?\"",
      "expect field DIARY.DB 1 Name \"Dentist, Dr Hall\"",
      "expect value Almanor TUE.TueRecord.Name 1 \"Dentist, Dr Hall\"",
  });
}

// The appointment and card forms stay open, without a change of their own,
// while records arrive in their tables, by File → Import... or by a sync,
// which stores what the server sent the same way: each form shows the
// stored fields of the record it stands on and reaches the records added.
class CompanionsDuringAnImport : public FileMenu, public ::testing::WithParamInterface<bool> {};

TEST_P(CompanionsDuringAnImport, OpenFormsFollowWhatIsStored) {
  const bool bySync = GetParam();
  write("renamed.ics", kRenamedDentist);
  write("week.ics", kWeek);
  write("people.vcf", kCards);
  write("people-renamed.vcf", kCardsRenamed);
  const std::vector<std::vector<std::string>> arrivals = {
      {"people.vcf"}, {"renamed.ics", "week.ics", "people-renamed.vcf"}};
  std::size_t synced = 0;
  form::ProgramCommands commands;
  commands.add("Sync", [&]() -> Result<std::string> {
    std::vector<std::filesystem::path> files;
    for (const std::string& name : arrivals.at(synced)) files.push_back(file(name));
    ++synced;
    auto stored = exchange::importFiles(files, space_, testing::isoDate("1994-08-16"));
    if (!stored) return stored.error();
    return stored->summary();
  });
  auto arrive = [&](std::size_t i) -> std::vector<std::string> {
    if (bySync) return {"command Almanor \"File Sync\""};
    std::string chosen = "file";
    for (const std::string& name : arrivals[i]) chosen += " " + name;
    return {chosen, "command Almanor \"File Import...\""};
  };
  std::vector<std::string> lines = {
      "click Almanor TUE.TueRecord.Name",
      "click Almanor TUE.TueRecord.Name",
      "expect active Calendar",
      "expect value Calendar FieldGroup.Name Dentist",
      "activate Almanor",
      "click Almanor CardFile_Button",
      "expect active \"Card File\"",
      "activate Almanor",
  };
  std::ranges::copy(arrive(0), std::back_inserter(lines));
  lines.insert(lines.end(), {
                                "expect status \"1 added, 0 updated, 0 skipped\"",
                                "activate \"Card File\"",
                                "expect value \"Card File\" CARD.Alias 1 \"Ann Lee\"",
                                "expect value \"Card File\" FieldGroup.Last Lee",
                                "activate Almanor",
                            });
  std::ranges::copy(arrive(1), std::back_inserter(lines));
  lines.insert(lines.end(), {
                                "expect status \"2 added, 2 updated, 0 skipped\"",
                                "expect nobox",
                                "activate Calendar",
                                "expect value Calendar FieldGroup.Name \"Dentist at nine\"",
                                "key Calendar FieldGroup.Name Down",
                                "expect value Calendar FieldGroup.Name Visit",
                                "activate \"Card File\"",
                                "expect value \"Card File\" FieldGroup.Last Hall",
                                "expect value \"Card File\" FieldGroup.First Ann",
                            });
  run(lines, std::move(commands));
  EXPECT_EQ(synced, bySync ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(ByImportOrSync, CompanionsDuringAnImport, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& tested) {
                           return tested.param ? "BySync" : "ByImport";
                         });

TEST_F(FileMenu, SyncRunsTheProgramsCommandAndShowsWhatItSaid) {
  form::ProgramCommands commands;
  int runs = 0;
  commands.add("Sync", [&]() -> Result<std::string> {
    if (++runs == 1) return std::string("2 sent, 1 received");
    return fail("The server cannot be reached");
  });
  run(
      {
          "command Almanor \"File Sync\"",
          "expect status \"2 sent, 1 received\"",
          "answer Error OK",
          "command Almanor \"File Sync\"",
          "expect box Error \"The server cannot be reached\"",
      },
      std::move(commands));
  EXPECT_EQ(runs, 2);
}

TEST_F(FileMenu, WithoutTheProgramsSyncTheEntryIsNotOffered) {
  std::ostringstream out;
  script::ScriptRun script("file_menu", space_, clock_, modules_, out);
  ASSERT_TRUE(script.runLines(kStart));
  EXPECT_EQ(script.summary(), 0) << out.str();
  std::vector<std::string> texts;
  for (const form::FileMenuEntry& entry : script.engine().active()->fileMenuEntries())
    texts.push_back(entry.text);
  EXPECT_THAT(texts, ::testing::ElementsAre("&Import...", "&Export Appointments...",
                                            "Export &To-Do Items...", "Export C&ards..."));
  script.finish();
}

}  // namespace
}  // namespace almanor
