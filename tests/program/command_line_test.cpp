// The program's commands for scripts: a report written to a PDF file as the
// reports form prepares it, usage errors, a report that cannot be made, the
// agenda in its formats, and a script whose Print writes a PDF file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "host/table/table.h"
#include "host/table/table_space.h"
#include "planner/tables/system_tables.h"
#include "tests/program/program.h"
#include "tests/report/report_fixture.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"

namespace almanor {
namespace {

namespace fs = std::filesystem;
using almanor::report::testing::pdfText;
using almanor::testing::Program;
using almanor::testing::TempFolder;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs the program with command-line arguments and judges it by its exit status, its output and
// the files it leaves behind. SetUp fills a data folder through the table layer, and run adds that
// folder to each command line. Reports are read back from the PDF file with command-line tools,
// the agenda directly from the output. The expectations rest on the fixed dates in SetUp, because
// the weeks a test asks for decide which appointments it finds and which it must not find. Status
// 0 stands for success, 1 for a job that could not be done and 2 for a usage error.
Date day(int year, unsigned month, unsigned d) {
  return *Date::fromYmd(year, month, d);
}

// A folder with appointments in the weeks ending 21 and 28 August 1994 and
// one a week later; to-do items open, started and finished.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(data());
    // The table space lives only as long as SetUp, so it is gone before a test starts the program
    // on the same folder.
    table::TableSpace space(data());
    ASSERT_TRUE(tables::setUpDataDirectory(space));
    auto diary = space.open("DIARY.DB");
    ASSERT_TRUE(diary);
    // The dates sit on the edges of weeks that run from Monday to Sunday: the 15th and the 21st
    // are the first and last day of one week, the 24th lies in the next, and the 29th is the
    // Monday after that. The quotes and the tab in the second name are there for the agenda's
    // escaping.
    const struct {
      Date date;
      const char* rank;
      const char* name;
      double taskNo;
      const char* desc;
    } appointments[] = {{day(1994, 8, 15), "A1", "Dentist on Monday", 1, ""},
                        {day(1994, 8, 21), "B", "Lunch with \"Tab\"\there", 2, ""},
                        {day(1994, 8, 24), "A", "Board meeting", 3, "<p>Bring the slides</p>"},
                        {day(1994, 8, 29), "A", "Week three outing", 4, ""}};
    for (const auto& a : appointments) {
      ASSERT_TRUE((*diary)->insert(
          almanor::testing::record("DIARY.DB", {{"Date", Value::date(a.date)},
                                                {"Rank", Value::alpha(a.rank)},
                                                {"Name", Value::alpha(a.name)},
                                                {"TaskNo", Value::number(a.taskNo)},
                                                {"Desc", Value::memo(a.desc)}})));
    }
    auto chore = space.open("CHORE.DB");
    ASSERT_TRUE(chore);
    // A missing date is stored as a blank one, and the two dates together give an item's state.
    // The three inserts below make one item that is open, one that is started and one that is
    // finished.
    auto item = [](std::optional<Date> finished, const char* name, double taskNo,
                   std::optional<Date> started) {
      return almanor::testing::record("CHORE.DB", {{"Finished", Value::date(finished)},
                                                   {"Rank", Value::alpha("A")},
                                                   {"TaskNo", Value::number(taskNo)},
                                                   {"Name", Value::alpha(name)},
                                                   {"Started", Value::date(started)}});
    };
    ASSERT_TRUE((*chore)->insert(item(std::nullopt, "Buy milk", 10, std::nullopt)));
    ASSERT_TRUE((*chore)->insert(item(std::nullopt, "Paint fence", 11, day(1994, 8, 10))));
    ASSERT_TRUE((*chore)->insert(item(day(1994, 8, 12), "File taxes", 12, day(1994, 8, 1))));
  }

  fs::path data() const { return base_.path() / "data"; }
  fs::path pdf() const { return base_.path() / "out.pdf"; }

  // The program run on the folder to its end: the exit status, and what it printed.
  std::pair<int, std::string> run(std::vector<std::string> args,
                                  const almanor::testing::Environment& env = {}) const {
    // The arguments are taken by value, so adding the folder here does not change the caller's
    // list. A test that runs the same arguments twice relies on that.
    args.insert(args.end(), {"--data", data().string()});
    Program program(args, runtime_.path(), env);
    const int status = program.wait(std::chrono::seconds(60));
    return {status, program.output()};
  }

  // Each entry joins a file's name with its time of last change. Comparing two of these sets
  // therefore shows a file that was added, removed or rewritten, though not what is in it.
  std::set<std::string> filesInFolder() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(data()))
      names.insert(entry.path().filename().string() + " " +
                   std::to_string(entry.last_write_time().time_since_epoch().count()));
    return names;
  }

 private:
  // The folder handed to the program for its runtime files is separate from the one with the data,
  // so those files cannot show up in filesInFolder.
  TempFolder base_, runtime_;
};

// Every choice reaches the form: the weeks from the one given, the
// descriptions, the half-letter landscape page.
TEST_F(CommandLine, ACalendarReportOfTwoWeeksHoldsTheirAppointments) {
  // 08/24/94 is a Wednesday and stands for its whole week, which ends on Sunday the 28th. Two
  // weeks from there run from 22 August to 4 September, so the 24th and the 29th are in the report
  // and the 15th is not.
  const auto [status, output] =
      run({"report", "calendar", "--week", "08/24/94", "--weeks", "2", "--depth", "descriptions",
           "--paper", "half", "-o", pdf().string()});
  ASSERT_EQ(status, 0) << output;
  const std::string text = pdfText(pdf());
  EXPECT_THAT(text, HasSubstr("Board meeting"));
  EXPECT_THAT(text, HasSubstr("Bring the slides"));
  EXPECT_THAT(text, HasSubstr("Week three outing"));
  EXPECT_THAT(text, Not(HasSubstr("Dentist on Monday")));
  const std::string info = pdfText(pdf(), "pdfinfo");
  // Half a letter page lying on its side is 8.5 by 5.5 inches, which at 72 points to the inch is
  // 612 by 396.
  EXPECT_THAT(info, HasSubstr("612 x 396 pts"));
  EXPECT_THAT(info, HasSubstr("Title:           Calendar, 2 weeks from the week ending 08/28/94"));
  // Preparing a report uses a table in the data folder too, so the folder must still pass the
  // check afterwards.
  const auto [checked, findings] = run({"--check"});
  EXPECT_EQ(checked, 0) << findings;
}

// A report table is made anew at every start, unread: a damaged one left by
// an earlier run neither stops the report nor is kept or named.
TEST_F(CommandLine, ADamagedReportTableIsMadeAnewWithoutANotice) {
  std::ofstream(data() / "DIARYREP.DB") << "not a table";
  const auto [status, output] =
      run({"report", "calendar", "--week", "08/24/94", "--weeks", "1", "-o", pdf().string()});
  ASSERT_EQ(status, 0) << output;
  EXPECT_THAT(output, Not(HasSubstr("damaged")));
  EXPECT_FALSE(fs::exists(data() / "DIARYREP.DB.damaged"));
  const std::string text = pdfText(pdf());
  EXPECT_THAT(text, HasSubstr("Board meeting"));
  // One week from the 24th ends on the 28th, so the outing on the 29th falls just outside it.
  EXPECT_THAT(text, Not(HasSubstr("Week three outing")));
  const auto [checked, findings] = run({"--check"});
  EXPECT_EQ(checked, 0) << findings;
}

// Two half-letter pages to a landscape sheet: half as many sheets, the
// first with the first two pages, on letter or on A4.
TEST_F(CommandLine, TwoUpPutsTwoPagesOnEachLandscapeSheet) {
  const std::vector<std::string> report = {"report",  "calendar",    "--week",  "08/24/94",
                                           "--weeks", "2",           "--paper", "half",
                                           "-o",      pdf().string()};
  // The plain report is made first as the measure. It must have exactly two pages, or a single
  // sheet later on would prove nothing.
  const auto [single, singleOutput] = run(report);
  ASSERT_EQ(single, 0) << singleOutput;
  const std::string pages = pdfText(pdf(), "pdfinfo");
  ASSERT_THAT(pages, HasSubstr("Pages:           2"));
  // Only page 2 is read here. The outing is shown to be on it, so finding the outing on the
  // combined sheet means that the second page got there.
  const std::string secondPage = pdfText(pdf(), "pdftotext -f 2 -l 2");
  ASSERT_THAT(secondPage, HasSubstr("Week three outing"));

  struct Case {
    std::vector<std::string> sheet;
    const char* size;
  };
  // The first case names no sheet and so checks that letter is the default. Letter on its side is
  // 11 by 8.5 inches, or 792 by 612 points.
  for (const Case& c :
       {Case{{}, "792 x 612 pts (letter)"}, Case{{"--sheet", "a4"}, "842 x 595 pts (A4)"}}) {
    // Each case starts from a fresh copy of the report's arguments, so the sheet of one does not
    // carry over to the next. The PDF file of the run before is written over.
    std::vector<std::string> args = report;
    args.push_back("--two-up");
    args.insert(args.end(), c.sheet.begin(), c.sheet.end());
    const auto [status, output] = run(args);
    ASSERT_EQ(status, 0) << output;
    const std::string info = pdfText(pdf(), "pdfinfo");
    EXPECT_THAT(info, HasSubstr("Pages:           1"));
    EXPECT_THAT(info, HasSubstr(c.size));
    const std::string sheet = pdfText(pdf());
    EXPECT_THAT(sheet, HasSubstr("Board meeting"));
    EXPECT_THAT(sheet, HasSubstr("Week three outing"));
  }
}

TEST_F(CommandLine, ABadArgumentIsAUsageErrorNamingIt) {
  // Each line is wrong in one respect only, so the message can be tied to it. That is why the
  // output file is given in the report cases, except where its absence is the fault. 12/31/9999 is
  // a real date, but it is a Friday, and the Sunday that ends its week would lie in the year
  // 10000.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"report", "calendar", "--paper", "a4", "-o", "x.pdf"}, "--paper takes letter|half"},
      {{"report", "diary", "-o", "x.pdf"}, "a report takes calendar|todo|cards"},
      {{"report", "calendar"}, "the PDF file to write is missing"},
      {{"report", "cards", "--weeks", "2", "-o", "x.pdf"}, "--weeks is not for a report"},
      {{"report", "todo", "--filter", "business", "-o", "x.pdf"}, "--filter takes open|started"},
      {{"report", "calendar", "--weeks", "256", "-o", "x.pdf"}, "--weeks takes a number from 1"},
      {{"report", "calendar", "--week", "13/45/94", "-o", "x.pdf"}, "--week takes a date"},
      {{"report", "calendar", "--week", "12/31/9999", "-o", "x.pdf"}, "past the last day"},
      {{"report", "calendar", "--sheet", "a4", "-o", "x.pdf"},
       "are for two pages per sheet (--two-up)"},
      {{"report", "calendar", "--two-up", "--sheet", "a5", "-o", "x.pdf"},
       "--sheet takes letter|a4"},
      {{"agenda", "--format", "xml"}, "--format takes text|tsv|json"},
      {{"agenda", "--week", "yesterday"}, "--week takes a date"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += " " + arg;
    SCOPED_TRACE(line);
    const auto [status, output] = run(c.args);
    EXPECT_EQ(status, 2);
    EXPECT_THAT(output, HasSubstr(c.message));
    // The usage text must be the one for the command that was typed, report or agenda, which is
    // the first argument.
    EXPECT_THAT(output, HasSubstr("Usage: almanor " + c.args[0]));
  }
}

TEST_F(CommandLine, AReportThatCannotBePreparedExits1WithTheEnginesMessage) {
  // The command line is correct and the fault lies in a file the report needs. That gives status 1
  // and not 2, and no PDF file may appear.
  std::ofstream(data() / "ALMCTP.layout") << "nonsense\n";
  const auto [status, output] = run({"report", "calendar", "-o", pdf().string()});
  EXPECT_EQ(status, 1);
  EXPECT_THAT(output, HasSubstr("ALMCTP.layout, line 1"));
  EXPECT_FALSE(fs::exists(pdf()));
}

TEST_F(CommandLine, TheAgendaListsTheWeeksAndTheOpenItemsChangingNothing) {
  // Taken before the first run and compared after the second, so it covers both output formats.
  const std::set<std::string> before = filesInFolder();
  const auto [status, tsv] = run({"agenda", "--week", "08/21/94", "--format", "tsv"});
  ASSERT_EQ(status, 0) << tsv;
  // The 21st is a Sunday, so its week reaches back to Monday the 15th. The tab inside the second
  // name comes out as a backslash and a t, which keeps the columns in step, while the quotes stay
  // as they are. Blank dates leave their column empty, and the finished item is not listed.
  EXPECT_EQ(tsv,
            "kind\tdate\trank\tname\ttaskno\tstarted\n"
            "appointment\t1994-08-15\tA1\tDentist on Monday\t1\t\n"
            "appointment\t1994-08-21\tB\tLunch with \"Tab\"\\there\t2\t\n"
            "todo\t\tA\tBuy milk\t10\t\n"
            "todo\t\tA\tPaint fence\t11\t1994-08-10\n");

  const auto [jsonStatus, json] =
      run({"agenda", "--week", "08/22/94", "--weeks", "2", "--format", "json"});
  ASSERT_EQ(jsonStatus, 0) << json;
  QJsonParseError error;
  // The whole output is parsed, so a notice printed before or after the JSON text would fail here.
  const QJsonObject agenda =
      QJsonDocument::fromJson(QByteArray::fromStdString(json), &error).object();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << json;
  // Two weeks from Monday the 22nd end on Sunday 4 September, which takes in the appointments of
  // the 24th and the 29th.
  EXPECT_EQ(agenda["from"].toString(), "1994-08-22");
  EXPECT_EQ(agenda["to"].toString(), "1994-09-04");
  const QJsonArray appointments = agenda["appointments"].toArray();
  ASSERT_EQ(appointments.size(), 2);
  EXPECT_EQ(appointments[0].toObject()["name"].toString(), "Board meeting");
  EXPECT_EQ(appointments[1].toObject()["taskNo"].toInteger(), 4);
  const QJsonArray todo = agenda["todo"].toArray();
  ASSERT_EQ(todo.size(), 2);
  EXPECT_TRUE(todo[0].toObject()["started"].isNull());
  EXPECT_EQ(todo[1].toObject()["started"].toString(), "1994-08-10");

  EXPECT_EQ(filesInFolder(), before);
}

TEST_F(CommandLine, TheAgendaOfAFolderThatIsNotThereMakesNone) {
  // SetUp has made the folder, so it is removed again. The agenda only reads, and a wrong path
  // must not bring a new folder into being.
  fs::remove_all(data());
  const auto [status, output] = run({"agenda"});
  EXPECT_EQ(status, 1);
  EXPECT_THAT(output, HasSubstr("There is no data folder"));
  EXPECT_FALSE(fs::exists(data()));
}

TEST_F(CommandLine, AScriptsPrintWritesThePdfThatAlmanorPrintToNames) {
  const fs::path script = data().parent_path() / "print.script";
  // The script opens the reports form, presses its button and states which report it expects to be
  // printed. It names no file, since that comes from the environment variable.
  std::ofstream(script) << "start almrep.FDL\n"
                           "click \"Almanor Reports\" Print_Button\n"
                           "expect report print ALMCTP DIARYREP.DB portrait all\n";
  const auto [status, output] =
      run({"--script", script.string()}, {{"ALMANOR_PRINT_TO", pdf().string()}});
  ASSERT_EQ(status, 0) << output;
  const std::string text = pdfText(pdf());
  // The script picks no week, and these runs take 16 August 1994 as today. The report therefore
  // covers the week of the 15th and not the meeting on the 24th.
  EXPECT_THAT(text, HasSubstr("Dentist on Monday"));
  EXPECT_THAT(text, Not(HasSubstr("Board meeting")));
}

}  // namespace
}  // namespace almanor
