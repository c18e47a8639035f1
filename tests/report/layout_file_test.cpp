#include <gtest/gtest.h>

#include <fstream>

#include "host/report/layout_binding.h"
#include "host/report/layout_library.h"
#include "host/report/layout_parser.h"
#include "host/report/memory_source.h"
#include "tests/report/report_fixture.h"
#include "tests/table/temp_dir.h"

namespace almanor::report {
namespace {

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
  ASSERT_EQ(layout->bands.size(), 4u);

  const Band& header = layout->bands[0];
  EXPECT_EQ(header.items[0].kind, ItemKind::Lookup);
  EXPECT_EQ(header.items[0].table, "VAR.DB");
  EXPECT_TRUE(header.items[0].font.bold);
  EXPECT_EQ(header.items[0].font.size, 14);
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
  EXPECT_EQ(detail.items[2].box, (Rect{1300, 300, 6000, 0}));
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
    ASSERT_FALSE(layout.ok()) << c.text;
    EXPECT_EQ(layout.error().message, c.message);
  }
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

  auto lookup = LayoutParser("ALMCTP.layout", "ALMCTP")
                    .parse("detail height=300\n  lookup width=100 table=VAR.DB field=Title1\n");
  ASSERT_TRUE(lookup.ok());
  auto missing = LayoutBinding::bind(*lookup, *master, data);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().message, "ALMCTP.layout, line 2: Could not open table VAR.DB");
}

TEST(LayoutFile, LayoutsAreFoundByNameInTheWorkingDirectory) {
  almanor::testing::TempDir dir;
  LayoutLibrary library(dir.path());
  auto missing = library.load("ALMCTP");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().message, "Layout ALMCTP not found");
  EXPECT_EQ(library.load("../ALMCTP").error().message, "Layout ../ALMCTP not found");

  std::ofstream(dir.path() / "almctp.layout") << "detail height=300\n  oops\n";
  auto broken = library.load("ALMCTP");
  ASSERT_FALSE(broken.ok());
  EXPECT_EQ(broken.error().message, "almctp.layout, line 2: unknown item kind \"oops\"");
}

}  // namespace
}  // namespace almanor::report
