// Two pages to a landscape sheet: where the pages go, and the PDF it makes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>

#include "host/report/report_document.h"
#include "host/report/two_up_sheet.h"
#include "tests/report/report_fixture.h"
#include "tests/support/temp_folder.h"

namespace almanor::report {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::pdfText;

constexpr int kHalfLetterWide = 12240;  // 8.5 × 5.5 in., as the half-letter layouts print
constexpr int kHalfLetterHigh = 7920;

TEST(TwoUpSheet, EachPageFitsItsHalfBesideTheBindingMargin) {
  struct Case {
    Paper paper;
    int pageWidth, pageHeight;
    int sheetWidth, sheetHeight;
    bool turned;
    double scale;
  };
  const int margin = TwoUpSheet::kBindingMargin;
  for (const Case& c : {
           // A landscape half-letter page stands upright in half a letter sheet,
           // shrunk by the binding margin's share of its width.
           Case{Paper::Letter, kHalfLetterWide, kHalfLetterHigh, 15840, 12240, true,
                (7920.0 - margin) / 7920},
           // On A4 the A5 half is a little lower than the page: its height sets the scale.
           Case{Paper::A4, kHalfLetterWide, kHalfLetterHigh, 16838, 11906, true, 11906.0 / 12240},
           // A letter portrait page needs no turn, only a smaller scale.
           Case{Paper::Letter, 12240, 15840, 15840, 12240, false, (7920.0 - margin) / 12240},
           // A small page is never enlarged.
           Case{Paper::A4, 2000, 3000, 16838, 11906, false, 1.0},
       }) {
    const TwoUpSheet sheet(c.paper, c.pageWidth, c.pageHeight);
    SCOPED_TRACE(::testing::Message() << c.pageWidth << "x" << c.pageHeight);
    EXPECT_EQ(sheet.width(), c.sheetWidth);
    EXPECT_EQ(sheet.height(), c.sheetHeight);
    EXPECT_EQ(sheet.turned(), c.turned);
    EXPECT_NEAR(sheet.scale(), c.scale, 1e-9);
    const QRectF page(0, 0, c.pageWidth, c.pageHeight);
    const double fold = c.sheetWidth / 2.0;
    const QRectF halves[] = {QRectF(0, 0, fold - margin, c.sheetHeight),
                             QRectF(fold + margin, 0, fold - margin, c.sheetHeight)};
    for (int half = 0; half < 2; ++half) {
      const QRectF placed = sheet.placement(half).mapRect(page);
      EXPECT_TRUE(halves[half].adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(placed))
          << "half " << half;
      EXPECT_NEAR(placed.center().x(), halves[half].center().x(), 1e-6);
      EXPECT_NEAR(placed.center().y(), halves[half].center().y(), 1e-6);
    }
  }
}

TEST(TwoUpSheet, ATurnedPageHasItsTopAtTheLeftOfItsHalf) {
  const TwoUpSheet sheet(Paper::Letter, kHalfLetterWide, kHalfLetterHigh);
  const QTransform right = sheet.placement(1);
  const QPointF topLeft = right.map(QPointF(0, 0));
  const QPointF topRight = right.map(QPointF(kHalfLetterWide, 0));
  const QPointF bottomLeft = right.map(QPointF(0, kHalfLetterHigh));
  EXPECT_NEAR(topLeft.x(), topRight.x(), 1e-6);  // the top edge runs up the sheet
  EXPECT_GT(topLeft.y(), topRight.y());
  EXPECT_GT(bottomLeft.x(), topLeft.x());  // the bottom edge lies to its right
}

class TwoUpPdf : public ::testing::Test {
 protected:
  // A half-letter report of `pages` pages, each with its own words and a
  // frame at its edges.
  static ReportDocument document(int pages) {
    PageModel model{kHalfLetterWide, kHalfLetterHigh, {}};
    for (int i = 1; i <= pages; ++i) {
      Page page;
      PageElement words;
      words.box = {720, 720, 6000, 400};
      words.text = "Sheet text " + std::to_string(i);
      page.elements.push_back(words);
      PageElement frame;
      frame.kind = ElementKind::Box;
      frame.box = {0, 0, kHalfLetterWide, kHalfLetterHigh};
      page.elements.push_back(frame);
      model.pages.push_back(std::move(page));
    }
    return ReportDocument(std::move(model), 1);
  }

  std::filesystem::path write(const ReportDocument& report, const SheetSettings& sheets,
                              const std::string& name) {
    const auto pdf = dir_.path() / name;
    const Status written = report.writePdf(pdf, "Calendar", sheets);
    EXPECT_TRUE(written.ok()) << written.error().message;
    return pdf;
  }

  // The first sheet at 72 dots to the inch, in grey.
  QImage firstSheet(const std::filesystem::path& pdf) {
    const auto prefix = dir_.path() / "sheet";
    const std::string command = "pdftoppm -r 72 -gray -f 1 -l 1 -singlefile '" + pdf.string() +
                                "' '" + prefix.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return QImage(QString::fromStdString(prefix.string() + ".pgm"));
  }

  // The darkest dot in a column of the image, over rows `from` to `to`.
  static int darkest(const QImage& image, int x, int from, int to) {
    int dark = 255;
    for (int y = from; y < to; ++y) dark = std::min(dark, qGray(image.pixel(x, y)));
    return dark;
  }

  almanor::testing::TempFolder dir_;
};

TEST_F(TwoUpPdf, PagesGoTwoToALandscapeLetterSheet) {
  const ReportDocument report = document(3);
  EXPECT_EQ(report.sheetCount({.twoPerSheet = true}), 2);
  const auto pdf = write(report, {.twoPerSheet = true}, "two-up.pdf");
  const std::string info = pdfText(pdf, "pdfinfo");
  EXPECT_THAT(info, HasSubstr("Pages:           2"));
  EXPECT_THAT(info, HasSubstr("792 x 612 pts (letter)"));
  const std::string first = pdfText(pdf, "pdftotext -f 1 -l 1");
  EXPECT_THAT(first, HasSubstr("Sheet text 1"));
  EXPECT_THAT(first, HasSubstr("Sheet text 2"));
  EXPECT_THAT(first, Not(HasSubstr("Sheet text 3")));
  EXPECT_THAT(pdfText(pdf, "pdftotext -f 2 -l 2"), HasSubstr("Sheet text 3"));

  // Page 1 in the left half, page 2 in the right; the odd last page leaves
  // the right half of its sheet blank.
  const QImage sheet = firstSheet(pdf);
  ASSERT_EQ(sheet.size(), QSize(792, 612));
  EXPECT_LT(darkest(sheet, 100, 0, 612), 128);  // the frames of both pages
  EXPECT_LT(darkest(sheet, 700, 0, 612), 128);
  EXPECT_EQ(darkest(sheet, 396, 0, 612), 255);  // nothing at the fold
}

TEST_F(TwoUpPdf, CutMarksAtTheFoldOnlyWhenAsked) {
  const ReportDocument report = document(2);
  const QImage plain = firstSheet(write(report, {.twoPerSheet = true}, "plain.pdf"));
  const QImage marked =
      firstSheet(write(report, {.twoPerSheet = true, .cutMarks = true}, "marked.pdf"));
  const int edge = TwoUpSheet::kCutMarkLength / 20;  // twips to dots at 72 dpi
  for (const QImage& sheet : {plain, marked}) ASSERT_EQ(sheet.size(), QSize(792, 612));
  for (int x = 394; x <= 398; ++x) {
    EXPECT_EQ(darkest(plain, x, 0, 612), 255);
    EXPECT_EQ(darkest(marked, x, 2 * edge, 612 - 2 * edge), 255);
  }
  EXPECT_LT(std::min(darkest(marked, 395, 0, edge), darkest(marked, 396, 0, edge)), 200);
  EXPECT_LT(std::min(darkest(marked, 395, 612 - edge, 612), darkest(marked, 396, 612 - edge, 612)),
            200);
}

TEST_F(TwoUpPdf, A4SheetsForA5Pages) {
  const auto pdf = write(document(2), {.twoPerSheet = true, .paper = Paper::A4}, "a4.pdf");
  const std::string info = pdfText(pdf, "pdfinfo");
  EXPECT_THAT(info, HasSubstr("Pages:           1"));
  EXPECT_THAT(info, HasSubstr("842 x 595 pts (A4)"));
}

}  // namespace
}  // namespace almanor::report
