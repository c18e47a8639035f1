/*
 * Takes layout text through the steps that turn it into a report, and checks what each step
 * returns or refuses. The parser gets a file name for its messages and a layout name, and gives
 * back a layout or an error whose text is compared word for word. A parsed layout then goes on to
 * binding, where field and table names are matched with tables held in memory, or through the
 * engine to pages and a PDF. The last test starts one step earlier, with the library that finds a
 * layout in a folder by its name.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "host/report/layout_binding.h"
#include "host/report/layout_library.h"
#include "host/report/layout_parser.h"
#include "host/report/memory_source.h"
#include "host/report/qt_text_measurer.h"
#include "host/report/report_engine.h"
#include "tests/report/report_fixture.h"
#include "tests/support/temp_folder.h"

namespace almanor::report {
namespace {

// The tests pick bands and items by position, so adding or moving a line here shifts the indexes
// they use. The raw string keeps the backslashes before the inner quotes, which leaves the parser
// to remove them.
constexpr const char* kCalendar = R"(# Calendar, titles only
master table=DIARYREP.DB
page width=12240 height=15840 orientation=landscape
margins left=360 top=720 right=360 bottom=540
font family="DejaVu Serif" size=9
group name=week field=WeekStart

pageHeader height=600
  lookup x=0 y=0 width=6000 height=300 table=VAR.DB field=Title1 size=14 bold
  text   x=6000 y=0 width=4000 height=300 align=right "Calendar \"week\""
groupHeader group=week height=400 keepWithNext
  field x=0 y=0 width=4000 height=300 field=WeekStart format=long italic
detail height=300
  field x=0 y=0 width=1200 height=300 field=Date format=weekdayShort hideRepeats
  field x=1300 y=0 width=6000 height=300 field=Name hide="~"
  memo  x=1300 y=300 width=6000 height=0 field=Desc
pageFooter height=300
  line x=0 y=0 width=10000 height=0 pen=10
  pageNumber x=0 y=60 width=3000 height=240 "Page {page} of {pages}"
  today x=7000 y=60 width=3000 height=240 format=weekdayLong align=right
)";

TEST(LayoutFile, ReadsEveryPartOfALayout) {
  auto layout = LayoutParser("ALMCTL.layout", "ALMCTL").parse(kCalendar);
  ASSERT_TRUE(layout.ok()) << layout.error().message;
  EXPECT_EQ(layout->masterTable, "DIARYREP.DB");
  EXPECT_EQ(layout->orientation, Orientation::Landscape);
  EXPECT_EQ(layout->marginLeft, 360);
  EXPECT_EQ(layout->marginBottom, 540);
  ASSERT_EQ(layout->groups.size(), 1u);
  EXPECT_EQ(layout->groups[0].field, "WeekStart");
  // The bands keep the order of the text: page header, group header, detail, page footer. The
  // count is asserted because indexing a vector past its end is undefined.
  ASSERT_EQ(layout->bands.size(), 4u);

  const Band& header = layout->bands[0];
  EXPECT_EQ(header.items[0].kind, ItemKind::Lookup);
  EXPECT_EQ(header.items[0].table, "VAR.DB");
  EXPECT_TRUE(header.items[0].font.bold);
  EXPECT_EQ(header.items[0].font.size, 14);
  // This item sets no font of its own, so its family comes from the layout's font line. The item
  // before it replaces that line's size 9 with 14.
  EXPECT_EQ(header.items[1].font.family, "DejaVu Serif");
  EXPECT_EQ(header.items[1].text, "Calendar \"week\"");
  EXPECT_EQ(header.items[1].align, Align::Right);

  const Band& group = layout->bands[1];
  EXPECT_EQ(group.kind, BandKind::GroupHeader);
  EXPECT_TRUE(group.keepWithNext);
  EXPECT_EQ(group.items[0].format, ValueFormat::Long);

  const Band& detail = layout->bands[2];
  EXPECT_TRUE(detail.items[0].hideRepeats);
  EXPECT_EQ(detail.items[1].hide, "~");
  EXPECT_EQ(detail.items[2].kind, ItemKind::Memo);
  // The height stays 0 after parsing; a memo gets its real height when it is laid out. The extra
  // parentheses keep the preprocessor from splitting the braces at their commas into more macro
  // arguments.
  EXPECT_EQ(detail.items[2].box, (Rect{1300, 300, 6000, 0}));
  // Item 0 of the footer is the line. The placeholders are still in the text here, because the
  // number of pages is known only after layout.
  EXPECT_EQ(layout->bands[3].items[1].text, "Page {page} of {pages}");
}

TEST(LayoutFile, BrokenLayoutsNameTheFileAndTheLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"detail height=300\n  text x=0 width=100 \"open",
       "X.layout, line 2: a quoted text is not closed"},
      {"detail height=300\n\n  lable x=0 width=100 \"A\"",
       "X.layout, line 3: unknown item kind \"lable\""},
      {"paper size=a4\ndetail height=1", "X.layout, line 1: unknown keyword \"paper\""},
      {"detail height=300\n  text x=0 width=100 colour=red \"A\"",
       "X.layout, line 2: unknown setting \"colour\" for text"},
      {"detail height=30x",
       "X.layout, line 1: height must be a whole number of twips, not \"30x\""},
      {"groupHeader group=week height=300\ndetail height=1",
       "X.layout, line 1: unknown group \"week\""},
      {"detail height=300\n  field x=0 width=100 field=Date format=fancy",
       "X.layout, line 2: unknown format \"fancy\""},
      {"detail height=300\n  text x=0 y=200 width=100 height=200 \"A\"",
       "X.layout, line 2: text reaches below its band (height 300)"},
      {"text x=0 width=100 \"A\"", "X.layout, line 1: text must follow a band"},
      {"pageHeader height=300", "X.layout: the layout has no detail band"},
  };
  for (const auto& c : cases) {
    auto layout = LayoutParser("X.layout", "X").parse(c.text);
    // A layout that was accepted has no error to read, so the test ends here and prints the text
    // that got through. A wrong message is only recorded, and the remaining cases still run.
    ASSERT_FALSE(layout.ok()) << c.text;
    EXPECT_EQ(layout.error().message, c.message);
  }
}

// Layouts written to break the reader or the pages: numbers past any page,
// past an int or a double, and more of everything than a layout needs.
TEST(LayoutFile, HostileLayoutsAreRefusedWithTheFileAndLine) {
  const auto repeated = [](const std::string& line, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += line;
    return out;
  };
  const std::string band = "detail height=300\n";
  // Ranges have to be checked before a number is narrowed: 4294967296 is 2 to the power 32 and
  // would become 0 if cut to 32 bits. 2147483000 fits an int, but adding its width of 1000 does
  // not. The messages quote the value as it was written.
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {band + "  text x=2147483000 width=1000 \"A\"",
       "X.layout, line 2: x must be from 0 to 288000 twips, not \"2147483000\""},
      {band + "  text x=0 width=99999999999999999999 \"A\"",
       "X.layout, line 2: width must be from 0 to 288000 twips, not \"99999999999999999999\""},
      {band + "  box x=0 y=0 width=-5 height=100",
       "X.layout, line 2: width must be from 0 to 288000 twips, not \"-5\""},
      {"page width=12240 height=2147483647\n" + band,
       "X.layout, line 1: height must be from 0 to 288000 twips, not \"2147483647\""},
      {"margins left=9223372036854775807\n" + band,
       "X.layout, line 1: left must be from 0 to 288000 twips, not \"9223372036854775807\""},
      {"detail height=4294967296",
       "X.layout, line 1: height must be from 0 to 288000 twips, not \"4294967296\""},
      {band + "  line x=0 width=100 pen=100000",
       "X.layout, line 2: pen must be from 0 to 1440 twips, not \"100000\""},
      {band + "  text x=0 width=100 size=1e400 \"A\"",
       "X.layout, line 2: size must be a number from 1 to 500, not \"1e400\""},
      {band + "  text x=0 width=100 size=nan \"A\"",
       "X.layout, line 2: size must be a number from 1 to 500, not \"nan\""},
      {"font size=inf\n" + band,
       "X.layout, line 1: size must be a number from 1 to 500, not \"inf\""},
      {band + "  text x=0 width=100 size=0.001 \"A\"",
       "X.layout, line 2: size must be a number from 1 to 500, not \"0.001\""},
      {band + repeated("  memo x=0 y=0 width=8000 height=0 field=Desc\n", 5001),
       "X.layout, line 1002: a layout may have at most 1000 items"},
      {repeated("pageHeader height=10\n", 101) + band,
       "X.layout, line 101: a layout may have at most 100 bands"},
      {[] {
         std::string groups;
         for (int i = 0; i < 17; ++i)
           groups += "group name=g" + std::to_string(i) + " field=Date\n";
         return groups;
       }() +
           band,
       "X.layout, line 17: a layout may have at most 16 groups"},
      {"# " + std::string(kMaxLayoutBytes, 'x') + "\n" + band,
       "X.layout: a layout may hold at most 262144 bytes"},
      {"detail height=300 repeat", "X.layout, line 1: only a group header repeats"},
      {band + "  text x=0 width=100 continued \"(continued)\"",
       "X.layout, line 2: only the items of a repeated group header can be marked continued"},
  };
  for (const auto& c : cases) {
    auto layout = LayoutParser("X.layout", "X").parse(c.text);
    // Prints the expected message in place of the input, which runs to hundreds of kilobytes in
    // the largest cases.
    ASSERT_FALSE(layout.ok()) << c.message;
    EXPECT_EQ(layout.error().message, c.message);
  }
}

// The largest layout allowed: every item at the far corner of the largest
// page, which lays out and paints without overflow (the sanitizer build
// checks).
TEST(LayoutFile, TheLargestLayoutAllowedLaysOutAndPaints) {
  // Left margin, x and width add up to 864000 twips, which an int holds easily. With y equal to
  // the band's height, a memo of height 0 ends exactly on the band's lower edge and is still
  // accepted.
  std::string text =
      "page width=288000 height=288000\nmargins left=288000 top=0 right=0 bottom=0\n"
      "detail height=288000\n";
  for (std::size_t i = 0; i < kMaxLayoutItems; ++i) {
    text += "  memo x=288000 y=288000 width=288000 height=0 field=Desc size=500\n";
  }
  auto layout = LayoutParser("X.layout", "X").parse(text);
  ASSERT_TRUE(layout.ok()) << layout.error().message;
  // One row gives one detail band holding all the memos, each with the same 200 letters and no
  // space to break at.
  MemorySource data;
  data.add({"DIARYREP.DB",
            testing::diaryDefinition(),
            {testing::diaryRow(testing::day(2025, 1, 6), "a", std::string(200, 'W'))}});
  const PrintSettings settings{"X", std::nullopt, 1, std::nullopt, "DIARYREP.DB"};
  auto pages =
      ReportEngine::layOut(*layout, settings, data, QtTextMeasurer(), testing::day(2025, 1, 1));
  ASSERT_TRUE(pages.ok()) << pages.error().message;
  // The memos stand side by side, each growing past the band's page.
  EXPECT_EQ(pages->pages.size(), 2u);
  almanor::testing::TempFolder dir;
  // The pages are moved into the document, so their count has to be read before this. Writing the
  // PDF is the step that paints them.
  EXPECT_TRUE(ReportDocument(std::move(*pages), 1).writePdf(dir.path() / "large.pdf").ok());
}

TEST(LayoutFile, FieldsMustBeInTheTableTheLayoutRunsOn) {
  auto layout = LayoutParser("ALMCTP.layout", "ALMCTP")
                    .parse(
                        "detail height=300\n  field x=0 width=100 field=Date\n"
                        "  field x=200 width=100 field=Nmae\n");
  ASSERT_TRUE(layout.ok());
  MemorySource data;
  data.add({"DIARYREP.DB", testing::diaryDefinition(), {}});
  auto master = data.load("DIARYREP.DB");
  auto binding = LayoutBinding::bind(*layout, *master, data);
  ASSERT_FALSE(binding.ok());
  EXPECT_EQ(binding.error().message,
            "ALMCTP.layout, line 3: unknown field \"Nmae\" in DIARYREP.DB");

  // VAR.DB was not added to the source, so the lookup's own table is what fails while the master
  // table is the same as before. The item leaves out x, y and height, which the parser allows.
  auto lookup = LayoutParser("ALMCTP.layout", "ALMCTP")
                    .parse("detail height=300\n  lookup width=100 table=VAR.DB field=Title1\n");
  ASSERT_TRUE(lookup.ok());
  auto missing = LayoutBinding::bind(*lookup, *master, data);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().message, "ALMCTP.layout, line 2: Could not open table VAR.DB");
}

TEST(LayoutFile, LayoutsAreFoundByNameInTheWorkingDirectory) {
  almanor::testing::TempFolder dir;
  // The library is made while the folder is still empty and later finds files written there, so a
  // load has to look at the folder itself.
  LayoutLibrary library(dir.path());
  auto missing = library.load("ALMCTP");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().message, "Layout ALMCTP not found");
  EXPECT_EQ(library.load("../ALMCTP").error().message, "Layout ../ALMCTP not found");

  // The file is in small letters and the name asked for in capitals, so the match ignores case and
  // the error names the file as stored. The temporary stream closes at the end of the statement,
  // which writes the text out before the load.
  std::ofstream(dir.path() / "almctp.layout") << "detail height=300\n  oops\n";
  auto broken = library.load("ALMCTP");
  ASSERT_FALSE(broken.ok());
  EXPECT_EQ(broken.error().message, "almctp.layout, line 2: unknown item kind \"oops\"");

  // Opening the stream again empties the file first. The new text is one comment line with no
  // detail band, yet the size is what gets reported, so the length is judged first.
  std::ofstream(dir.path() / "almctp.layout") << std::string(3 * kMaxLayoutBytes, '#');
  EXPECT_EQ(library.load("ALMCTP").error().message,
            "almctp.layout: a layout may hold at most 262144 bytes");
}

}  // namespace
}  // namespace almanor::report
