/*
 * Runs whole reports in a folder on disk: a layout file and SQLite tables go in, a PDF comes out,
 * and poppler's tools read back its text, sheet size and pictures. The fixture first writes a
 * layout, a one-row table of titles and a diary of three rows. A test may then replace the layout,
 * insert rows or overwrite descriptions directly in the database, and must do so before it runs
 * the engine. Most checks look for pieces of text and not for a whole page.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <fstream>

#include "host/report/report_engine.h"
#include "host/table/table.h"
#include "host/table/table_space.h"
#include "tests/report/report_fixture.h"
#include "tests/support/temp_folder.h"

namespace almanor::report {
namespace {

using testing::day;
using testing::diaryRow;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::pdfText;

// Sets no sheet size or orientation, so the tests see the default sheet, turned as the print
// settings ask.
constexpr const char* kLayout = R"(# Calendar with descriptions
master table=DIARYREP.DB
group name=week field=WeekStart
pageHeader height=700
  lookup x=0 y=0 width=10000 height=360 table=VAR.DB field=Title1 size=14 bold
  lookup x=0 y=360 width=10000 height=300 table=VAR.DB field=Title3
groupHeader group=week height=400 keepWithNext
  text x=0 y=0 width=1500 height=300 "Week of"
  field x=1500 y=0 width=5000 height=300 field=WeekStart format=long
detail height=300
  field x=0 y=0 width=1500 height=300 field=Date format=weekday hideRepeats
  field x=1500 y=0 width=8000 height=300 field=Name hide="~"
  memo x=1500 y=300 width=8000 height=0 field=Desc
pageFooter height=300
  pageNumber x=0 y=0 width=3000 height=300 "Page {page} of {pages}"
  today x=6000 y=0 width=4000 height=300 format=long align=right
)";

// space_ is built from dir_.path(), so dir_ must stay declared before it. GoogleTest makes a new
// fixture object for each test.
class ReportRun : public ::testing::Test {
 protected:
  // A fatal assertion that fails here makes GoogleTest skip the test body.
  void SetUp() override {
    std::ofstream(dir_.path() / "ALMCDP.layout") << kLayout;
    ASSERT_TRUE(space_.create("DIARYREP.DB", testing::diaryDefinition()).ok());
    ASSERT_TRUE(
        space_
            .create("VAR.DB",
                    {{{"Title1", FieldType::Alpha, 40}, {"Title3", FieldType::Alpha, 40}}, 0})
            .ok());
    auto vars = space_.open("VAR.DB");
    ASSERT_TRUE(vars.ok());
    ASSERT_TRUE((*vars)->insert({Value::alpha("Smith Family"), Value::alpha("Spring term")}).ok());
    auto diary = space_.open("DIARYREP.DB");
    ASSERT_TRUE(diary.ok());
    // Both dates are Mondays, so the rows fall into two weeks and print two headings, March 3 and
    // March 10. The second row's name is the value the layout hides.
    for (const auto& row :
         {diaryRow(day(2025, 3, 3), "Dentist", "<p>Bring the <b>forms</b></p>"),
          diaryRow(day(2025, 3, 3), "~"), diaryRow(day(2025, 3, 10), "Piano lesson")}) {
      ASSERT_TRUE((*diary)->insert(row).ok());
    }
  }

  // A description written straight into the file, as memos were stored
  // before every write sanitized them.
  void storeRawDescriptions(const std::string& html) {
    sqlite3* db = nullptr;
    // A failed assertion in this helper returns from the helper alone; the calling test goes on
    // with the failure recorded.
    ASSERT_EQ(sqlite3_open((dir_.path() / "DIARYREP.DB").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* update = nullptr;
    // Without a WHERE clause the text goes into all rows. Desc is quoted because it is also an SQL
    // keyword.
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE records SET \"Desc\" = ?1", -1, &update, nullptr),
              SQLITE_OK);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes. Parameters are numbered from
    // 1.
    sqlite3_bind_text(update, 1, html.data(), static_cast<int>(html.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
    // The statement must be finalized first, since sqlite3_close refuses to close a connection
    // that still has one.
    sqlite3_finalize(update);
    sqlite3_close(db);
  }

  // Uses EXPECT because fatal assertions need a function that returns void. The path comes back
  // even after a failed run, and each call in a test writes to the same file.
  std::filesystem::path writeReport() {
    ReportEngine engine(space_, clock_);
    auto report = engine.run({"ALMCDP", Orientation::Portrait, 1, std::nullopt, "DIARYREP.DB"});
    EXPECT_TRUE(report.ok()) << report.error().message;
    const auto pdf = dir_.path() / "memo.pdf";
    if (report.ok()) {
      EXPECT_TRUE(report->writePdf(pdf).ok());
    }
    return pdf;
  }

  almanor::testing::TempFolder dir_;
  table::TableSpace space_{dir_.path()};
  // Fixes the date that the footer's today item prints: March 14, 2025.
  FixedClock clock_{day(2025, 3, 14)};
};

TEST_F(ReportRun, WritesTheReportAsPdf) {
  ReportEngine engine(space_, clock_);
  PrintSettings settings{"ALMCDP", Orientation::Portrait, 1, std::nullopt, "DIARYREP.DB"};
  auto report = engine.run(settings);
  ASSERT_TRUE(report.ok()) << report.error().message;
  EXPECT_EQ(report->pageCount(), 1);

  const auto pdf = dir_.path() / "calendar.pdf";
  ASSERT_TRUE(report->writePdf(pdf).ok());
  const std::string text = pdfText(pdf);
  // "Bring the forms" is stored with bold tags around its last word, so finding it shows that the
  // markup is gone and the words still join up.
  for (const char* expected :
       {"Smith Family", "Spring term", "Week of", "March 3, 2025", "Monday", "Dentist",
        "Bring the forms", "March 10, 2025", "Piano lesson", "Page 1 of 1", "March 14, 2025"}) {
    EXPECT_THAT(text, HasSubstr(expected));
  }
  EXPECT_THAT(text, Not(HasSubstr("~")));
  // 612 x 792 points is 8.5 x 11 inches at 72 points to the inch.
  EXPECT_THAT(pdfText(pdf, "pdfinfo"), HasSubstr("612 x 792 pts"));
}

TEST_F(ReportRun, TurnsTheSheetForLandscape) {
  ReportEngine engine(space_, clock_);
  // The name in small letters finds ALMCDP.layout, and the turned sheet comes from the settings,
  // as the layout asks for none.
  auto report = engine.run({"almcdp", Orientation::Landscape, 1, std::nullopt, "DIARYREP.DB"});
  ASSERT_TRUE(report.ok()) << report.error().message;
  EXPECT_TRUE(report->landscape());
  const auto pdf = dir_.path() / "wide.pdf";
  ASSERT_TRUE(report->writePdf(pdf).ok());
  EXPECT_THAT(pdfText(pdf, "pdfinfo"), HasSubstr("792 x 612 pts"));
}

TEST_F(ReportRun, DeeplyNestedMemosAreLaidOutFlatWithTheirText) {
  const auto nested = [](const char* tags, int levels) {
    std::string out;
    for (int i = 0; i < levels; ++i) out += tags;
    return out;
  };
  // The tags are left unclosed, and each text ends in its own label, such as "20 tables". The
  // label is what follows the last '>', and it must still be readable in the PDF.
  for (const std::string& deep :
       {nested("<table><tr><td>", 20) + "20 tables",
        nested("<table><tr><td>", 5000) + "5000 tables", nested("<div>", 5000) + "5000 blocks"}) {
    storeRawDescriptions(deep);
    EXPECT_THAT(pdfText(writeReport()), HasSubstr(deep.substr(deep.rfind('>') + 1)));
  }
}

TEST_F(ReportRun, AMemoPictureIsNeverReadFromDisk) {
  const auto picture = dir_.path() / "private.png";
  // The picture really exists and can be read, so its absence from the PDF cannot be put down to a
  // missing file.
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(QColor(200, 30, 30));
  ASSERT_TRUE(image.save(QString::fromStdString(picture.string())));
  storeRawDescriptions("<p>See <img src=\"" + picture.string() +
                       "\" width=\"200\" height=\"200\"> here</p>");
  const auto pdf = writeReport();
  EXPECT_THAT(pdfText(pdf), HasSubstr("See here"));
  // pdfimages lists a heading of two lines, then one line per picture.
  const std::string pictures = pdfText(pdf, "pdfimages -list");
  EXPECT_EQ(std::count(pictures.begin(), pictures.end(), '\n'), 2) << pictures;
}

TEST_F(ReportRun, PdfTextHasNoLigaturesSoSearchesFindEveryWord) {
  auto diary = space_.open("DIARYREP.DB");
  ASSERT_TRUE(diary.ok());
  // These words hold the letter groups that fonts tend to join: ffi in Office, fi in filing, fl
  // and ff in fluffy, ffl in waffles. The memo repeats some of them, one inside bold text.
  ASSERT_TRUE((*diary)
                  ->insert(diaryRow(day(2025, 3, 4), "Office filing, fluffy waffles",
                                    "<p>The <b>final</b> offer, afflicted</p>"))
                  .ok());
  const std::string text = pdfText(writeReport());
  EXPECT_THAT(text, HasSubstr("Office filing, fluffy waffles"));
  EXPECT_THAT(text, HasSubstr("The final offer, afflicted"));
  // The two bytes begin the UTF-8 form of all these characters, so one search covers them whatever
  // the third byte is.
  EXPECT_THAT(text, Not(HasSubstr("\xEF\xAC")));  // U+FB00 to U+FB06, the Latin ligatures
}

TEST_F(ReportRun, AReportPastTheTimeLimitStopsWithAMessage) {
  // The most memo items a layout may hold, each of its own width so that no
  // two are measured alike.
  std::string layout = "master table=DIARYREP.DB\ndetail height=300\n";
  for (std::size_t i = 0; i < kMaxLayoutItems; ++i) {
    layout += "  memo x=0 y=0 width=" + std::to_string(4000 + i) + " height=0 field=Desc\n";
  }
  std::ofstream(dir_.path() / "ALMCDP.layout") << layout;
  // Rows enough, each with a memo of a few lines, that laying them out takes
  // far longer than the limit however fast the machine.
  auto diary = space_.open("DIARYREP.DB");
  ASSERT_TRUE(diary.ok());
  for (int i = 0; i < 100; ++i)
    ASSERT_TRUE((*diary)->insert(diaryRow(day(2025, 3, 4), "Row")).ok());
  std::string memo = "<p>";
  for (int i = 0; i < 20; ++i) memo += "word" + std::to_string(i) + " ";
  // Has to follow the inserts, because it fills the memo of the rows present at that moment: the
  // three from the fixture and the 100 added here.
  storeRawDescriptions(memo + "</p>");
  const auto start = std::chrono::steady_clock::now();
  auto report = ReportEngine(space_, clock_, std::chrono::milliseconds(50))
                    .run({"ALMCDP", std::nullopt, 1, std::nullopt, "DIARYREP.DB"});
  ASSERT_FALSE(report.ok());
  EXPECT_EQ(
      report.error().message,
      "Layout ALMCDP: the report took longer than 50 milliseconds to lay out and was stopped");
  // Five seconds is a hundred times the limit, which leaves room for a slow machine while still
  // showing that the work was cut short.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(ReportRun, FailuresComeBackAsErrors) {
  ReportEngine engine(space_, clock_);
  // Neither the layout nor the table exists, and the message is about the layout, so that is
  // looked up first.
  EXPECT_EQ(engine.run({"ALMTTP", std::nullopt, 1, std::nullopt, "CHOREREP.DB"}).error().message,
            "Layout ALMTTP not found");
  // The layout names DIARYREP.DB as its master table, but the error is about CHOREREP.DB: the
  // table in the settings takes precedence.
  const auto missingTable = engine.run({"ALMCDP", std::nullopt, 1, std::nullopt, "CHOREREP.DB"});
  ASSERT_FALSE(missingTable.ok());
  EXPECT_THAT(missingTable.error().message, HasSubstr("Layout ALMCDP: "));
  EXPECT_THAT(missingTable.error().message, HasSubstr("CHOREREP.DB"));
}

}  // namespace
}  // namespace almanor::report
