// almanor export and almanor import, run in the program: a folder's records
// go out to iCalendar and vCard files and come back into a fresh folder the
// same, by UID; importing again changes nothing, an edited copy updates,
// recurring events are named with the days they fill, a
// card whose alias another holds is skipped and named, a broken file stores
// nothing, neither does what is not a file or is too large nor an import
// that one table refuses, and wrong command lines are usage errors.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "host/table/table.h"
#include "host/table/table_space.h"
#include "tests/program/program.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"

namespace almanor {
namespace {

namespace fs = std::filesystem;
using almanor::testing::Program;
using almanor::testing::TempFolder;
using ::testing::HasSubstr;
using ::testing::Not;

using Records = testing::RecordsByUid;
using testing::recordsByUid;

// Moves records between two data folders by way of exported files and compares the tables by UID.
// SetUp fills the source folder with the sample, while target is left for an import to make, so
// what is found there came from that import. exportAll has to run before the files that importArgs
// lists can be read. Other tests write small files of their own with writeText, which uses binary
// mode so that the CRLF line ends of both formats are kept as given. Where an import must fail,
// the tests look at the status, the message and the tables, which must hold nothing new.
void writeText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

class ExchangeCommand : public ::testing::Test {
 protected:
  // The sample folder of --demo, around 16 August 1994.
  void SetUp() override { ASSERT_EQ(run({"--demo", source().string()}).first, 0); }

  std::pair<int, std::string> run(const std::vector<std::string>& args) const {
    Program program(args, runtime_.path());
    const int status = program.wait(std::chrono::seconds(60));
    return {status, program.output()};
  }
  std::pair<int, std::string> runOn(const fs::path& folder, std::vector<std::string> args) const {
    args.insert(args.end(), {"--data", folder.string()});
    return run(args);
  }
  // The sample's three files, exported.
  void exportAll() const {
    // Each kind needs a run of its own, because an export that names two kinds is a usage error. A
    // failed ASSERT here ends only this helper and not the test that called it.
    for (const auto& [option, file] : kFiles) {
      const auto [status, output] =
          runOn(source(), {"export", option, (base_.path() / file).string()});
      ASSERT_EQ(status, 0) << output;
    }
  }
  // Import takes plain paths, several in one command, without the option that tells export which
  // kind to write.
  std::vector<std::string> importArgs() const {
    std::vector<std::string> args{"import"};
    for (const auto& [option, file] : kFiles) args.push_back((base_.path() / file).string());
    return args;
  }

  fs::path source() const { return base_.path() / "source"; }
  fs::path target() const { return base_.path() / "target"; }
  fs::path file(const char* name) const { return base_.path() / name; }

  // The order matches kTables: appointments, to-do items, cards.
  static constexpr std::pair<const char*, const char*> kFiles[] = {
      {"--calendar", "calendar.ics"}, {"--todo", "todo.ics"}, {"--cards", "cards.vcf"}};
  static constexpr const char* kTables[] = {"DIARY.DB", "CHORE.DB", "CARD.DB"};

 private:
  TempFolder base_, runtime_;
};

TEST_F(ExchangeCommand, RecordsComeBackTheSameInAFreshFolderAndASecondImportChangesNothing) {
  exportAll();
  const auto [imported, summary] = runOn(target(), importArgs());
  ASSERT_EQ(imported, 0) << summary;
  EXPECT_THAT(summary, Not(HasSubstr("recurring")));
  for (const char* table : kTables) {
    const Records records = recordsByUid(source(), table);
    // Two empty tables would also compare as equal, so the sample must have records in each table
    // for the next line to mean something.
    EXPECT_FALSE(records.empty()) << table;
    EXPECT_EQ(recordsByUid(target(), table), records) << table;
  }
  const auto [checked, findings] = runOn(target(), {"--check"});
  EXPECT_EQ(checked, 0) << findings;

  std::map<std::string, Records> before;
  // The state is taken from target itself, with the same arguments as in the comparison after the
  // second import, so any field that import touched would show.
  for (const char* table : kTables) before[table] = recordsByUid(target(), table, true);
  const auto [again, secondSummary] = runOn(target(), importArgs());
  ASSERT_EQ(again, 0) << secondSummary;
  EXPECT_THAT(secondSummary, HasSubstr("0 added, 0 updated, 0 skipped"));
  for (const char* table : kTables)
    EXPECT_EQ(recordsByUid(target(), table, true), before[table]) << table;
}

TEST_F(ExchangeCommand, AnEditedCopyUpdatesItsRecordAndKeepsItsTaskNo) {
  exportAll();
  ASSERT_EQ(runOn(target(), importArgs()).first, 0);
  const fs::path calendar = file("calendar.ics");
  std::string text = almanor::testing::contentOf(calendar);
  const std::size_t summary = text.find("SUMMARY:");
  ASSERT_NE(summary, std::string::npos);
  // Only the first summary in the file is changed. The replaced piece stops short of the CRLF, so
  // the line still ends as the format needs and the rest of the file is untouched.
  text.replace(summary, text.find("\r\n", summary) - summary, "SUMMARY:Moved to the afternoon");
  writeText(calendar, text);
  const Records before = recordsByUid(target(), "DIARY.DB", true);
  const auto [status, output] = runOn(target(), {"import", calendar.string()});
  ASSERT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("0 added, 1 updated, 0 skipped"));
  const Records after = recordsByUid(target(), "DIARY.DB", true);
  ASSERT_EQ(after.size(), before.size());
  int changed = 0;
  for (const auto& [uid, fields] : after) {
    // Together with the equal sizes, at() proves that the UIDs are the same as before, since it
    // throws for one that is new. Records that did not change are passed over, and exactly one may
    // remain.
    if (fields == before.at(uid)) continue;
    ++changed;
    EXPECT_EQ(fields.at("Name"), "Moved to the afternoon");
    EXPECT_EQ(fields.at("TaskNo"), before.at(uid).at("TaskNo"));
  }
  EXPECT_EQ(changed, 1);
}

TEST_F(ExchangeCommand, RecurringEventsAreNamedWithTheDaysTheyWereExpandedInto) {
  // A weekly event with a count of 3 from 17 August falls on the 17th, the 24th and the 31st. One
  // event in the file therefore gives three added records, and the message counts both.
  writeText(file("weekly.ics"),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VEVENT\r\n"
            "UID:choir\r\nDTSTAMP:19940801T000000Z\r\nDTSTART;VALUE=DATE:19940817\r\n"
            "RRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:Choir\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  const auto [status, output] = runOn(target(), {"import", file("weekly.ics").string()});
  ASSERT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("3 added, 0 updated, 0 skipped; 1 recurring event shown from "
                                "08/16/93 to 08/18/96\n"));
}

TEST_F(ExchangeCommand, ACardWhoseAliasAnotherHoldsIsSkippedAndNamed) {
  // The alias is read from the sample and not written out here, so the test holds whatever aliases
  // the sample uses.
  const std::string alias = recordsByUid(source(), "CARD.DB").begin()->second.at("Alias");
  writeText(file("other.vcf"),
            "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:from-another-program\r\nFN:Someone\r\n"
            "X-ALMANOR-ALIAS:" +
                alias +
                "\r\nEND:VCARD\r\n"
                "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:new-card\r\nFN:Newcomer\r\nEND:VCARD\r\n");
  // The import goes into source, because that is the folder where the alias is already taken.
  const auto [status, output] = runOn(source(), {"import", file("other.vcf").string()});
  // A skipped card is no failure: the status stays 0, and the second card of the same file is
  // still stored.
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("the card \"" + alias + "\" is skipped: Key violation"));
  EXPECT_THAT(output, HasSubstr("1 added, 0 updated, 1 skipped"));
  EXPECT_TRUE(recordsByUid(source(), "CARD.DB").contains("new-card"));
  EXPECT_FALSE(recordsByUid(source(), "CARD.DB").contains("from-another-program"));
}

TEST_F(ExchangeCommand, AFileWithABrokenLineStoresNothingOfAnyFile) {
  exportAll();
  // The third line has no colon after FN, and the message must give that line's number.
  writeText(file("broken.vcf"), "BEGIN:VCARD\r\nVERSION:4.0\r\nFN Nobody\r\nEND:VCARD\r\n");
  std::vector<std::string> args = importArgs();
  // The broken file comes last, behind three good ones. Storing each file as it is read would
  // leave their records in target, and the loop below would find them.
  args.push_back(file("broken.vcf").string());
  const auto [status, output] = runOn(target(), args);
  EXPECT_EQ(status, 1);
  EXPECT_THAT(output, HasSubstr("broken.vcf: Line 3: a line without a colon"));
  for (const char* table : kTables) EXPECT_TRUE(recordsByUid(target(), table).empty()) << table;
}

// A pipe would wait for a writer and a device never ends: only regular
// files, and none past the size the import holds, are read.
TEST_F(ExchangeCommand, WhatIsNotAFileOrTooLargeIsRefusedAtOnce) {
  fs::create_directory(file("folder.ics"));
  // Nothing ever opens the pipe for writing, so a program that opened it for reading in the usual
  // way would hang until the wait runs out.
  ASSERT_EQ(mkfifo(file("pipe.vcf").c_str(), 0600), 0);
  {
    // The inner block closes the stream, so the file has its full length before the program looks
    // at it. 65 blocks of one megabyte make it just larger than the 64 MB that are allowed.
    std::ofstream huge(file("huge.vcf"), std::ios::binary);
    const std::string block(std::size_t{1} << 20, 'a');
    for (int i = 0; i < 65; ++i) huge << block;
  }
  const std::pair<std::string, std::string> cases[] = {
      {file("folder.ics").string(), "folder.ics is not a file"},
      {file("pipe.vcf").string(), "pipe.vcf is not a file"},
      {"/dev/zero", "/dev/zero is not a file"},
      {file("huge.vcf").string(), "huge.vcf is larger than 64 MB"},
  };
  for (const auto& [path, message] : cases) {
    const auto [status, output] = runOn(target(), {"import", path});
    EXPECT_EQ(status, 1) << path << ": " << output;
    EXPECT_THAT(output, HasSubstr(message));
    EXPECT_THAT(output, HasSubstr("Nothing was imported."));
  }
  for (const char* table : kTables) EXPECT_TRUE(recordsByUid(target(), table).empty()) << table;
}

// A table that cannot be written (another process holds it) after others
// took their records: the import stores nothing in any of them.
TEST_F(ExchangeCommand, ATableThatCannotBeWrittenLeavesEveryTableAsItWas) {
  const Records diary = recordsByUid(source(), "DIARY.DB");
  writeText(file("new.ics"),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VEVENT\r\n"
            "UID:new-event\r\nDTSTAMP:19940801T000000Z\r\nDTSTART;VALUE=DATE:19940816\r\n"
            "SUMMARY:New\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  // The calendar file is named before the card file in the command below, so that the appointment
  // has its turn before the card table fails.
  writeText(file("new.vcf"),
            "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:new-card\r\nFN:Newcomer\r\nEND:VCARD\r\n");
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open((source() / "CARD.DB").c_str(), &holder), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once and without changing anything. Until it is
  // released, others can read CARD.DB but not write to it.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const auto [status, output] =
      runOn(source(), {"import", file("new.ics").string(), file("new.vcf").string()});
  // Closing the connection rolls its transaction back and frees the table. It is done before the
  // expectations, so the checks that read the tables do not meet the lock.
  sqlite3_close(holder);
  EXPECT_EQ(status, 1) << output;
  EXPECT_THAT(output, HasSubstr("Nothing was imported."));
  // The diary itself could be written, so finding it unchanged shows that its new event was given
  // up together with the card.
  EXPECT_EQ(recordsByUid(source(), "DIARY.DB"), diary);
  EXPECT_FALSE(recordsByUid(source(), "CARD.DB").contains("new-card"));
}

TEST_F(ExchangeCommand, WrongCommandLinesAreUsageErrors) {
  // In order: no kind named, two kinds at once, a start date for to-do items, a date that cannot
  // be read, a range that ends before it starts, an import without a file, and an unknown option.
  const std::vector<std::string> cases[] = {
      {"export"},
      {"export", "--calendar", "a.ics", "--cards", "b.vcf"},
      {"export", "--todo", "a.ics", "--from", "08/01/94"},
      {"export", "--calendar", "a.ics", "--from", "soon"},
      {"export", "--calendar", "a.ics", "--from", "08/20/94", "--to", "08/10/94"},
      {"import"},
      {"import", "a.ics", "--colour"},
  };
  for (const auto& args : cases) {
    const auto [status, output] = runOn(target(), args);
    EXPECT_EQ(status, 2) << args.back() << ": " << output;
    EXPECT_THAT(output, HasSubstr("Usage: almanor " + args.front())) << output;
  }
  // The arguments are judged before the data folder is touched, so not even an import with a wrong
  // option makes it.
  EXPECT_FALSE(fs::exists(target()));
}

}  // namespace
}  // namespace almanor
