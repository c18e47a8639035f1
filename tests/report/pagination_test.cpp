#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>

#include "host/report/layout_parser.h"
#include "host/report/memory_source.h"
#include "host/report/report_engine.h"
#include "host/report/text_measurer.h"
#include "tests/report/report_fixture.h"

namespace almanor::report {
namespace {

using testing::day;
using testing::diaryRow;
using ::testing::ElementsAre;

// Every character 120 twips wide, every line 240 twips high.
class FixedMeasurer final : public TextMeasurer {
 public:
  std::vector<TextLine> lines(const std::string& text, TextFormat, int width,
                              const FontStyle&) const override {
    const auto perLine = static_cast<std::size_t>(width / 120);
    std::vector<TextLine> lines;
    for (std::size_t at = 0; at < text.size(); at += perLine) {
      const int top = static_cast<int>(lines.size()) * 240;
      lines.push_back({top, top + 240});
    }
    return lines;
  }
  int width(const std::string& text, const FontStyle&) const override {
    return static_cast<int>(text.size()) * 120;
  }
};

// A 4000 x 6000 sheet with 500 margins: the body runs from 1000 (below the
// page header) to 5000 (above the page footer), room for four bands of 1000.
constexpr const char* kPage = R"(page width=4000 height=6000
margins left=500 top=500 right=500 bottom=500
pageHeader height=500
  text x=0 y=0 width=3000 height=300 "Head"
pageFooter height=500
  pageNumber x=0 y=0 width=3000 height=300 "Page {page} of {pages}"
)";

PageModel paginate(const std::string& body, std::vector<table::Record> rows,
                   std::optional<int> endPage = std::nullopt) {
  auto layout = LayoutParser("T.layout", "T").parse(std::string(kPage) + body);
  EXPECT_TRUE(layout.ok()) << layout.error().message;
  MemorySource data;
  data.add({"DIARYREP.DB", testing::diaryDefinition(), std::move(rows)});
  PrintSettings settings;
  settings.masterTable = "DIARYREP.DB";
  settings.endPage = endPage;
  auto pages = ReportEngine::layOut(*layout, settings, data, FixedMeasurer(), day(2025, 1, 1));
  EXPECT_TRUE(pages.ok()) << pages.error().message;
  return pages.ok() ? *pages : PageModel();
}

std::vector<std::string> texts(const Page& page) {
  std::vector<std::string> out;
  for (const auto& e : page.elements) {
    if (!e.text.empty()) out.push_back(e.text);
  }
  return out;
}

// Where a text stands on a page; all -1 when it is not there.
Rect boxOf(const Page& page, const std::string& text) {
  for (const auto& e : page.elements) {
    if (e.text == text) return e.box;
  }
  return {-1, -1, -1, -1};
}

std::vector<table::Record> numberedRows(int n) {
  std::vector<table::Record> rows;
  for (int i = 0; i < n; ++i) rows.push_back(diaryRow(day(2025, 1, 6), "r" + std::to_string(i)));
  return rows;
}

constexpr const char* kDetail = R"(detail height=1000
  field x=0 y=0 width=3000 height=300 field=Name
)";

TEST(Pagination, RowsFlowOverPagesUnderARepeatedHeader) {
  const PageModel model = paginate(kDetail, numberedRows(10));
  ASSERT_EQ(model.pages.size(), 3u);
  EXPECT_THAT(texts(model.pages[0]), ElementsAre("Head", "r0", "r1", "r2", "r3", "Page 1 of 3"));
  EXPECT_THAT(texts(model.pages[1]), ElementsAre("Head", "r4", "r5", "r6", "r7", "Page 2 of 3"));
  EXPECT_THAT(texts(model.pages[2]), ElementsAre("Head", "r8", "r9", "Page 3 of 3"));
  EXPECT_EQ(boxOf(model.pages[0], "Head"), (Rect{500, 500, 3000, 300}));
  EXPECT_EQ(boxOf(model.pages[0], "r0").y, 1000);
  EXPECT_EQ(boxOf(model.pages[0], "r3").y, 4000);
  EXPECT_EQ(boxOf(model.pages[2], "Page 3 of 3").y, 5000);
}

TEST(Pagination, EndPageStopsTheReport) {
  const PageModel model = paginate(kDetail, numberedRows(10), 2);
  ASSERT_EQ(model.pages.size(), 2u);
  EXPECT_THAT(texts(model.pages[1]), ElementsAre("Head", "r4", "r5", "r6", "r7", "Page 2 of 2"));
}

TEST(Pagination, ALayoutWithoutRoomForRowsIsRefused) {
  auto layout = LayoutParser("T.layout", "T")
                    .parse(std::string(kPage) + "page width=2000 height=2000\n" + kDetail);
  ASSERT_TRUE(layout.ok());
  MemorySource data;
  data.add({"DIARYREP.DB", testing::diaryDefinition(), numberedRows(1)});
  auto pages = ReportEngine::layOut(*layout, {"T", std::nullopt, 1, std::nullopt, "DIARYREP.DB"},
                                    data, FixedMeasurer(), day(2025, 1, 1));
  ASSERT_FALSE(pages.ok());
  EXPECT_EQ(pages.error().message,
            "Layout T: the margins, page header and page footer leave no room on the page");
}

TEST(Pagination, AnEmptyTableStillMakesOnePage) {
  const PageModel model = paginate(kDetail, {});
  ASSERT_EQ(model.pages.size(), 1u);
  EXPECT_THAT(texts(model.pages[0]), ElementsAre("Head", "Page 1 of 1"));
}

TEST(Pagination, GroupHeadersBreakOnTheWeekAndKeepWithTheirFirstRow) {
  // Grouped on the week of Date: Sunday 12 January ends the week of Monday 6.
  const std::string body = R"(group name=week field=Date by=week
groupHeader group=week height=1000 keepWithNext
  field x=0 y=0 width=3000 height=300 field=Date format=short
  text x=0 y=300 width=3000 height=300 "Week"
)" + std::string(kDetail);
  const PageModel model =
      paginate(body, {diaryRow(day(2025, 1, 6), "a"), diaryRow(day(2025, 1, 12), "b"),
                      diaryRow(day(2025, 1, 13), "c"), diaryRow(day(2025, 1, 19), "d"),
                      diaryRow(day(2025, 1, 20), "e")});
  ASSERT_EQ(model.pages.size(), 3u);
  // The second week's header would fit on page 1, but not with its first row.
  EXPECT_THAT(texts(model.pages[0]),
              ElementsAre("Head", "01/06/25", "Week", "a", "b", "Page 1 of 3"));
  EXPECT_THAT(texts(model.pages[1]),
              ElementsAre("Head", "01/13/25", "Week", "c", "d", "Page 2 of 3"));
  EXPECT_THAT(texts(model.pages[2]), ElementsAre("Head", "01/20/25", "Week", "e", "Page 3 of 3"));
}

TEST(Pagination, MemosGrowTheirBandAndPushWhatLiesBelow) {
  const std::string body = R"(detail height=600
  field x=0 y=0 width=3000 height=300 field=Name
  memo x=0 y=300 width=1200 height=0 field=Desc
  text x=1500 y=300 width=1000 height=300 "beside"
  line x=0 y=600 width=3000 height=0
)";
  // 30 characters at 10 a line: three lines, 720 twips.
  const PageModel model = paginate(
      body, {diaryRow(day(2025, 1, 6), "a", std::string(30, 'x')), diaryRow(day(2025, 1, 6), "b"),
             diaryRow(day(2025, 1, 6), "c", std::string(100, 'y'))});
  ASSERT_EQ(model.pages.size(), 2u);
  const Page& page = model.pages[0];
  EXPECT_EQ(boxOf(page, std::string(30, 'x')), (Rect{500, 1300, 1200, 720}));
  EXPECT_EQ(boxOf(page, "beside").y, 1300);  // beside the memo, not below it
  std::vector<int> lines;
  for (const auto& e : page.elements) {
    if (e.kind == ElementKind::Line) lines.push_back(e.box.y);
  }
  EXPECT_THAT(lines, ElementsAre(1000 + 600 + 720, 2320 + 600));  // the blank memo adds nothing
  EXPECT_EQ(boxOf(page, "b").y, 2320);
  // The third row's memo (2400 twips) no longer fits under the second row.
  EXPECT_EQ(boxOf(model.pages[1], "c").y, 1000);
}

// Where the parts of one text stand: (page, top, height).
std::vector<std::array<int, 3>> partsOf(const PageModel& model, const std::string& text) {
  std::vector<std::array<int, 3>> parts;
  for (std::size_t p = 0; p < model.pages.size(); ++p) {
    for (const auto& e : model.pages[p].elements) {
      if (e.text == text) parts.push_back({static_cast<int>(p), e.box.y, e.box.height});
    }
  }
  return parts;
}

TEST(Pagination, ABandTallerThanAPageIsCutBetweenLinesKeepingTwoOnEitherSide) {
  const std::string body = R"(detail height=600
  field x=0 y=0 width=3000 height=300 field=Name
  memo x=0 y=300 width=1200 height=300 field=Desc
)";
  // Ten characters a line, 240 twips each; a page's body holds 4000.
  const struct {
    const char* what;
    std::size_t firstLines;  // of the row before the tall one
    std::size_t tallLines;
    std::vector<std::array<int, 3>> parts;
  } cases[] = {
      // It begins under the first row rather than leave that page nearly
      // empty: 12 lines there, 16 on a whole page, the last 12 after.
      {"begins where it is", 0, 40, {{0, 1900, 2880}, {1, 1000, 3840}, {2, 1000, 2880}}},
      // One line would fit under the first row: the row goes on together.
      {"no lone first line", 13, 20, {{1, 1300, 3600}, {2, 1000, 1200}}},
      // 16 lines would fit on the second page, leaving one: 15 go there.
      {"no lone last line", 0, 29, {{0, 1900, 2880}, {1, 1000, 3600}, {2, 1000, 480}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string tall(c.tallLines * 10, 'm');
    const PageModel model = paginate(
        body, {diaryRow(day(2025, 1, 6), "a", std::string(c.firstLines * 10, 'x')),
               diaryRow(day(2025, 1, 6), "long", tall), diaryRow(day(2025, 1, 6), "after")});
    EXPECT_THAT(partsOf(model, tall), ::testing::ElementsAreArray(c.parts));
    // The title goes with the text's first part; the next row follows its last.
    const auto& first = c.parts.front();
    EXPECT_EQ(partsOf(model, "long"),
              (std::vector<std::array<int, 3>>{{first[0], first[1] - 300, 300}}));
    const auto& last = c.parts.back();
    EXPECT_EQ(partsOf(model, "after"),
              (std::vector<std::array<int, 3>>{{last[0], last[1] + last[2], 300}}));
  }
}

// The names of the rows on each page.
std::vector<std::vector<std::string>> rowsByPage(const PageModel& model) {
  std::vector<std::vector<std::string>> pages;
  for (const auto& page : model.pages) {
    pages.emplace_back();
    for (const auto& text : texts(page)) {
      if (text.size() == 2 && std::islower(static_cast<unsigned char>(text[0]))) {
        pages.back().push_back(text);
      }
    }
  }
  return pages;
}

// Weeks by the Monday, each headed by its first row's date, the heading
// repeated with "(continued)" on the pages a week goes on to; the rows of a
// day kept together.
constexpr const char* kWeeksAndDays = R"layout(group name=week field=Date by=week
group name=day field=Date keepTogether
groupHeader group=week height=500 keepWithNext repeat
  field x=0 y=0 width=1200 height=300 field=Date format=short
  text x=1300 y=0 width=1500 height=300 "(continued)" continued
)layout";

TEST(Pagination, ADayStaysOnOnePageAndAContinuedWeekIsHeadedAgain) {
  // Each page holds the heading and three and a half rows.
  const PageModel model =
      paginate(std::string(kWeeksAndDays) + kDetail,
               {diaryRow(day(2025, 1, 6), "a1"), diaryRow(day(2025, 1, 6), "a2"),
                diaryRow(day(2025, 1, 7), "b1"), diaryRow(day(2025, 1, 7), "b2"),
                diaryRow(day(2025, 1, 8), "c1"), diaryRow(day(2025, 1, 13), "d1")});
  ASSERT_EQ(model.pages.size(), 3u);
  // Tuesday would begin under Monday, but not end there.
  EXPECT_THAT(texts(model.pages[0]), ElementsAre("Head", "01/06/25", "a1", "a2", "Page 1 of 3"));
  EXPECT_THAT(texts(model.pages[1]),
              ElementsAre("Head", "01/06/25", "(continued)", "b1", "b2", "c1", "Page 2 of 3"));
  EXPECT_EQ(boxOf(model.pages[1], "b1").y, 1500);
  // A week that begins on a page is not continued there.
  EXPECT_THAT(texts(model.pages[2]), ElementsAre("Head", "01/13/25", "d1", "Page 3 of 3"));
}

TEST(Pagination, ADayTallerThanAPageBreaksBetweenRowsKeepingTwoOnEitherSide) {
  const auto rowsOn = [](Date when, const char* prefix, int n) {
    std::vector<table::Record> rows;
    for (int i = 1; i <= n; ++i) rows.push_back(diaryRow(when, prefix + std::to_string(i)));
    return rows;
  };
  const struct {
    const char* what;
    std::vector<table::Record> rows;
    std::vector<std::vector<std::string>> pages;
  } cases[] = {
      // Three rows a page would leave the last alone.
      {"no lone last row",
       rowsOn(day(2025, 1, 7), "t", 7),
       {{"t1", "t2", "t3"}, {"t4", "t5"}, {"t6", "t7"}}},
      // One row of Tuesday would fit under Monday.
      {"no lone first row",
       [&] {
         auto rows = rowsOn(day(2025, 1, 6), "a", 2);
         for (auto& row : rowsOn(day(2025, 1, 7), "t", 6)) rows.push_back(std::move(row));
         return rows;
       }(),
       {{"a1", "a2"}, {"t1", "t2", "t3"}, {"t4", "t5", "t6"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PageModel model = paginate(std::string(kWeeksAndDays) + kDetail, c.rows);
    EXPECT_EQ(rowsByPage(model), c.pages);
    for (std::size_t p = 1; p < model.pages.size(); ++p) {
      EXPECT_EQ(boxOf(model.pages[p], "(continued)").y, 1000) << "page " << p + 1;
    }
  }
}

TEST(Pagination, AValueTooWideForItsBoxWrapsAndPushesWhatLiesBelow) {
  const std::string body = R"(detail height=600
  field x=0 y=0 width=1200 height=300 field=Name
  text x=1500 y=0 width=1000 height=300 "beside"
  text x=0 y=300 width=1000 height=300 "below"
)";
  // 25 characters at 10 a line: three lines, 720 twips.
  const std::string wide = "abcdefghijklmnopqrstuvwxy";
  const PageModel model =
      paginate(body, {diaryRow(day(2025, 1, 6), wide), diaryRow(day(2025, 1, 6), "fits")});
  const Page& page = model.pages[0];
  const auto elementOf = [&](const std::string& text) {
    return *std::find_if(page.elements.begin(), page.elements.end(),
                         [&](const PageElement& e) { return e.text == text; });
  };
  EXPECT_EQ(elementOf(wide).kind, ElementKind::WrappedText);
  EXPECT_EQ(elementOf(wide).box, (Rect{500, 1000, 1200, 720}));
  EXPECT_EQ(boxOf(page, "beside").y, 1000);
  EXPECT_EQ(boxOf(page, "below").y, 1000 + 300 + 420);
  // The band grew by as much: the next row begins below it.
  EXPECT_EQ(elementOf("fits").kind, ElementKind::Text);
  EXPECT_EQ(elementOf("fits").box, (Rect{500, 1000 + 1020, 1200, 300}));
}

TEST(Pagination, AReportPastItsDeadlineStopsWithAMessage) {
  auto layout = LayoutParser("T.layout", "T").parse(std::string(kPage) + kDetail);
  ASSERT_TRUE(layout.ok());
  MemorySource data;
  data.add({"DIARYREP.DB", testing::diaryDefinition(), numberedRows(10)});
  const PrintSettings settings{"T", std::nullopt, 1, std::nullopt, "DIARYREP.DB"};
  auto pages = ReportEngine::layOut(*layout, settings, data, FixedMeasurer(), day(2025, 1, 1),
                                    Deadline(std::chrono::milliseconds(0)));
  ASSERT_FALSE(pages.ok());
  EXPECT_EQ(pages.error().message,
            "Layout T: the report took longer than 0 seconds to lay out and was stopped");
}

TEST(Pagination, RepeatedAndHiddenValuesShowAsNothing) {
  const std::string body = R"(page width=3000 height=3200
detail height=300
  field x=0 y=0 width=1000 height=300 field=Date format=weekdayShort hideRepeats
  field x=1000 y=0 width=2000 height=300 field=Name hide="~"
)";
  const PageModel model =
      paginate(body, {diaryRow(day(2025, 1, 6), "x"), diaryRow(day(2025, 1, 6), "~"),
                      diaryRow(day(2025, 1, 7), "~"), diaryRow(day(2025, 1, 7), "y"),
                      diaryRow(day(2025, 1, 7), "z")});
  // The body holds four rows; on a new page a repeated value shows again.
  ASSERT_EQ(model.pages.size(), 2u);
  EXPECT_THAT(texts(model.pages[0]), ElementsAre("Head", "Mon", "x", "Tue", "y", "Page 1 of 2"));
  EXPECT_THAT(texts(model.pages[1]), ElementsAre("Head", "Tue", "z", "Page 2 of 2"));
}

}  // namespace
}  // namespace almanor::report
