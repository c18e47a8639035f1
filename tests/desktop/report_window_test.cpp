// A report request shown on the desktop: laid out from its layout file on
// its table, shown in a window of its own that pages through it.

#include "host/desktop/report_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "host/desktop/desktop_reports.h"
#include "host/report/report_document.h"
#include "host/table/table.h"
#include "host/table/table_space.h"
#include "tests/report/report_fixture.h"
#include "tests/support/temp_folder.h"

namespace almanor::desktop::test {
namespace {

// Without an end page the report runs to its last row.
form::ReportRequest request(std::string name, std::string table,
                            std::optional<int> endPage = std::nullopt) {
  form::ReportRequest r;
  r.name = std::move(name);
  r.masterTable = std::move(table);
  r.endPage = endPage;
  return r;
}

class ReportWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const table::TableDef items{{{"Name", FieldType::Alpha, 20}}, 0};
    ASSERT_TRUE(tables_.create("ITEMS.DB", items).ok());
    auto table = tables_.open("ITEMS.DB");
    ASSERT_TRUE(table.ok());
    // Eighty rows fill more than one page, which the paging test depends on. The last of them,
    // "Item 80", is what the print test looks for to know that the report was written to its end.
    for (int i = 1; i <= 80; ++i) {
      ASSERT_TRUE((*table)->insert({Value::alpha("Item " + std::to_string(i))}).ok());
    }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test reads it. Its base name, LIST, is the name the requests use.
    std::ofstream(dir_.path() / "LIST.layout")
        << "master table=ITEMS.DB\n"
           "pageHeader height=400\n"
           "  text x=0 y=0 width=4000 height=300 \"Items\"\n"
           "detail height=300\n"
           "  field x=0 y=0 width=4000 height=300 field=Name\n";
  }

  // The order of these members matters: the table space needs the folder's path, and the reports
  // refer to the tables and the clock. They are destroyed in reverse, so the reports go first and
  // the folder last.
  testing::TempFolder dir_{"almanor-report-window-"};
  table::TableSpace tables_{dir_.path()};
  FixedClock clock_{*Date::fromYmd(1994, 8, 16)};
  DesktopReports reports_{tables_, clock_};
};

TEST_F(ReportWindowTest, ShowsTheReportAndPagesThroughIt) {
  Result<ReportWindow*> shown = reports_.view(request("LIST", "ITEMS.DB"));
  ASSERT_TRUE(shown.ok()) << shown.error().message;
  ReportWindow& window = **shown;
  EXPECT_TRUE(window.isVisible());
  const int pages = window.document().pageCount();
  ASSERT_GT(pages, 1);
  auto* label = window.findChild<QLabel*>("PageLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text().trimmed(), QString("Page 1 of %1").arg(pages));
  // Pages are numbered from zero in the code and from one on the label, so showPage(1) reads "Page
  // 2". With two pages, the call below asks for page 7 and ends on page 1, the last.
  window.showPage(1);
  EXPECT_EQ(label->text().trimmed(), QString("Page 2 of %1").arg(pages));
  window.showPage(pages + 5);  // past the end stays on the last page
  EXPECT_EQ(window.page(), pages - 1);
}

TEST_F(ReportWindowTest, TheRequestsTitleNamesTheWindowAndThePdfFile) {
  form::ReportRequest titled = request("LIST", "ITEMS.DB");
  titled.title = "Calendar, week ending 08/21/94";
  Result<ReportWindow*> shown = reports_.view(titled);
  ASSERT_TRUE(shown.ok()) << shown.error().message;
  EXPECT_EQ((*shown)->windowTitle(), "Calendar, week ending 08/21/94");
  // A slash would split the name into folders, so the date's slashes become hyphens while the
  // window's title keeps them.
  EXPECT_EQ(pdfFileName((*shown)->windowTitle()), "Calendar, week ending 08-21-94.pdf");
  // Save as PDF starts in the user's documents folder.
  EXPECT_EQ(suggestedPdfPath((*shown)->windowTitle()),
            QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                .filePath("Calendar, week ending 08-21-94.pdf"));
  EXPECT_EQ(reports_.windows(), std::vector<ReportWindow*>{*shown});
}

TEST_F(ReportWindowTest, TheEndPageLimitsTheReport) {
  // The same table without a limit gives more than one page, so a count of one here comes from the
  // end page.
  Result<ReportWindow*> shown = reports_.view(request("LIST", "ITEMS.DB", 1));
  ASSERT_TRUE(shown.ok()) << shown.error().message;
  EXPECT_EQ((*shown)->document().pageCount(), 1);
}

TEST_F(ReportWindowTest, AMissingLayoutOrTableComesBackAsAnError) {
  Result<ReportWindow*> noLayout = reports_.view(request("NOPE", "ITEMS.DB"));
  ASSERT_FALSE(noLayout.ok());
  EXPECT_NE(noLayout.error().message.find("NOPE"), std::string::npos);
  // The layout itself names ITEMS.DB, which exists. The error about GONE.DB shows that the
  // request's table is the one that gets opened.
  Result<ReportWindow*> noTable = reports_.view(request("LIST", "GONE.DB"));
  ASSERT_FALSE(noTable.ok());
  EXPECT_NE(noTable.error().message.find("GONE.DB"), std::string::npos);
}

TEST_F(ReportWindowTest, TwoPerSheetFollowsTheRequestAndItsButton) {
  form::ReportRequest twoUp = request("LIST", "ITEMS.DB");
  twoUp.twoPerSheet = true;
  twoUp.paper = form::SheetPaper::A4;
  Result<ReportWindow*> shown = reports_.view(twoUp);
  ASSERT_TRUE(shown.ok()) << shown.error().message;
  ReportWindow& window = **shown;
  // Cut marks are left at their default in the expected value, so the request must not have
  // changed them.
  EXPECT_EQ(window.sheets(),
            (report::SheetSettings{.twoPerSheet = true, .paper = report::Paper::A4}));
  auto* button = window.findChild<QAction*>("TwoPerSheet");
  auto* cutMarks = window.findChild<QAction*>("CutMarks");
  ASSERT_NE(button, nullptr);
  ASSERT_NE(cutMarks, nullptr);
  EXPECT_TRUE(button->isChecked());
  EXPECT_TRUE(cutMarks->isEnabled());
  // Triggering a checkable action flips it as a click would, so the marks go on here and the
  // two-per-sheet button, checked until now, goes off below.
  cutMarks->trigger();
  EXPECT_TRUE(window.sheets().cutMarks);
  button->trigger();
  EXPECT_FALSE(window.sheets().twoPerSheet);
  EXPECT_FALSE(cutMarks->isEnabled());  // marks only where a sheet is cut in two
}

// ALMANOR_PRINT_TO names a PDF file that Print writes, with no print dialog,
// on the sheets the request asks for.
TEST_F(ReportWindowTest, PrintWritesThePdfThatAlmanorPrintToNames) {
  struct Case {
    bool twoPerSheet;
    form::SheetPaper paper;
    const char* pages;
    const char* size;
  };
  // The first case asks for A4 yet expects 612 by 792 points, as the paper counts only when two
  // pages share a sheet. The other two put both pages on one sheet lying on its side: 842 by 595
  // is A4, 792 by 612 is Letter. The runs of blanks match pdfinfo's columns.
  for (const Case& c :
       {Case{false, form::SheetPaper::A4, "Pages:           2", "612 x 792 pts"},
        Case{true, form::SheetPaper::A4, "Pages:           1", "842 x 595 pts"},
        Case{true, form::SheetPaper::Letter, "Pages:           1", "792 x 612 pts"}}) {
    const std::filesystem::path pdf = dir_.path() / "printed.pdf";
    form::ReportRequest printedRequest = request("LIST", "ITEMS.DB");
    printedRequest.twoPerSheet = c.twoPerSheet;
    printedRequest.paper = c.paper;
    ASSERT_EQ(setenv("ALMANOR_PRINT_TO", pdf.c_str(), 1), 0);
    const Status printed = reports_.print(printedRequest);
    // Cleared before the result is checked, because a failed check leaves the test at once and the
    // variable would then stay set for the tests after it.
    unsetenv("ALMANOR_PRINT_TO");
    ASSERT_TRUE(printed.ok()) << printed.error().message;
    const std::string text = report::testing::pdfText(pdf);
    EXPECT_NE(text.find("Item 80"), std::string::npos) << text;
    const std::string info = report::testing::pdfText(pdf, "pdfinfo");
    EXPECT_NE(info.find(c.pages), std::string::npos) << info;
    EXPECT_NE(info.find(c.size), std::string::npos) << info;
  }
}

}  // namespace
}  // namespace almanor::desktop::test
