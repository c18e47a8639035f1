// The layouts of the reports the reports form runs, each on every table it
// may be handed, in a data directory set up as the program sets it up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>

#include "host/core/utf8.h"
#include "host/report/layout_library.h"
#include "host/report/qt_text_measurer.h"
#include "host/report/report_engine.h"
#include "host/report/value_text.h"
#include "host/table/table.h"
#include "host/table/table_space.h"
#include "planner/reports/report_registry.h"
#include "planner/tables/system_tables.h"
#include "tests/report/report_fixture.h"
#include "tests/support/temp_folder.h"

namespace almanor::report {
namespace {

using testing::day;
using ::testing::HasSubstr;
using testing::pdfText;

// The layout of each report of the registry, with the tables it runs on.
struct Shipped {
  std::string name;
  std::string_view kind;   // "Calendar"
  std::string_view depth;  // "Titles"
  Orientation orient;
  std::vector<std::string> tables;
};

std::vector<Shipped> shippedLayouts() {
  std::vector<Shipped> all;
  for (const reports::Report& r : reports::registry()) {
    const std::vector<std::string_view> tables = r.tables();
    all.push_back({std::string(r.layout),
                   r.kind,
                   r.depth.label,
                   r.portrait() ? Orientation::Portrait : Orientation::Landscape,
                   {tables.begin(), tables.end()}});
  }
  return all;
}

// Long values as people write them, each as long as its field allows.
const std::map<std::string, std::string> kLongValues = {
    {"Title1", "The Montgomery-Wellington Family Planner"},
    {"Title3", "Walter & Maggie Wellington, Woodmere Way"},
    {"Name", "Meet with Maggie Wellington about the Montgomery moving"},
    {"Rank", "A-12"},
    {"Alias", "maggie.wellington.uk"},
    {"Last", "Montgomery-Webb"},
    {"First", "Wilhelmina Rose"},
    {"Firm", "Wellington Moving & Warehouses"},
    {"Phone", "(555) 555-0199"},
    {"Ext", "4471"},
    {"Address1", "1200 Wellington Boulevard, Apt 9"},
    {"Address2", "Montgomery Building, Suite 1400W"},
    {"City", "West Wellingham"},
    {"State", "Mississippi"},
    {"Zip", "02134-4521"},
};
const std::string kMemo =
    "<p>Bring the <b>signed</b> offer and the <i>floor plans</i> for the new warehouse; confirm "
    "the movers for Wednesday morning.</p><ul><li>keys</li><li>parking permit</li></ul>";

// The widest a value can be: the widest letters, as many as the field allows,
// between two others so that a cut end shows.
std::string widest(char letter, std::size_t size) {
  const char end = letter == 'W' ? 'M' : 'W';
  return end + std::string(size - 2, letter) + end;
}

std::string withoutSpaces(std::string text) {
  std::erase_if(text, [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
  return text;
}

class ShippedLayouts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tables::setUpDataDirectory(space_).ok());
    for (const auto& entry : std::filesystem::directory_iterator(ALMANOR_LAYOUT_DIR)) {
      std::filesystem::copy_file(entry.path(), dir_.path() / entry.path().filename());
    }
  }

  void insert(std::string_view file, const table::Record& record) {
    auto table = space_.open(file);
    ASSERT_TRUE(table.ok()) << file;
    ASSERT_TRUE((*table)->insert(record).ok()) << file;
  }

  void setTitles(const std::string& title1, const std::string& title3) {
    auto var = space_.open("VAR.DB");
    ASSERT_TRUE(var.ok());
    const auto id = (*var)->first();
    ASSERT_TRUE(id);
    auto record = (*var)->read(*id);
    ASSERT_TRUE(record.ok());
    const auto& def = (*var)->definition();
    (*record)[*def.fieldIndex("Title1")] = Value::alpha(title1);
    (*record)[*def.fieldIndex("Title3")] = Value::alpha(title3);
    ASSERT_TRUE((*var)->update(*id, *record).ok());
  }

  // A record of `file` with `alpha(field, size)` in every alpha field, a
  // formatted memo in every memo field and `when` in every date field.
  template <class Alpha>
  static table::Record record(std::string_view file, Alpha alpha, Date when) {
    table::Record r;
    for (const auto& field : tables::definitionOf(file).fields) {
      switch (field.type) {
        case FieldType::Alpha:
          r.push_back(Value::alpha(alpha(field.name, static_cast<std::size_t>(field.size))));
          break;
        case FieldType::Memo:
          r.push_back(Value::memo(kMemo));
          break;
        case FieldType::Date:
          r.push_back(Value::date(when));
          break;
        default:
          r.push_back(Value::number(7));
      }
    }
    return r;
  }

  Result<ReportDocument> run(const Shipped& layout, const std::string& table) {
    return ReportEngine(space_, clock_).run({layout.name, layout.orient, 1, std::nullopt, table});
  }

  almanor::testing::TempFolder dir_;
  table::TableSpace space_{dir_.path()};
  FixedClock clock_{day(2025, 3, 14)};
};

TEST_F(ShippedLayouts, EveryLayoutRunsOnEveryTableItIsGiven) {
  const auto sample = [](const std::string& text) {
    return [text](const std::string&, std::size_t size) { return text.substr(0, size); };
  };
  for (const char* file : {"DIARYREP.DB", "CHORE.DB", "CHOREREP.DB", "CARD.DB", "CARDREP.DB"}) {
    insert(file, record(file, sample("Alpha"), day(2025, 3, 3)));
    insert(file, record(file, sample("Beta"), day(2025, 3, 3)));
  }
  for (const Shipped& layout : shippedLayouts()) {
    for (const std::string& table : layout.tables) {
      auto report = run(layout, table);
      ASSERT_TRUE(report.ok()) << layout.name << " on " << table << ": " << report.error().message;
      EXPECT_EQ(report->pageCount(), 1) << layout.name;
      EXPECT_EQ(report->landscape(), layout.orient == Orientation::Landscape) << layout.name;
    }
  }
}

// Texts that run into each other on a line of a page, as "A | B": each text's
// ink measured where its alignment puts it, a wrapped text taking its box.
std::vector<std::string> touching(const Page& page, const TextMeasurer& measurer) {
  constexpr int kGap = 60;  // about a space
  struct Ink {
    int left, right, top, bottom;
    const std::string* text;
  };
  std::vector<Ink> inks;
  for (const auto& e : page.elements) {
    if (e.kind == ElementKind::WrappedText) {
      inks.push_back({e.box.x, e.box.right(), e.box.y, e.box.bottom(), &e.text});
    } else if (e.kind == ElementKind::Text) {
      const int width = measurer.width(e.text, e.font);
      const int left = e.align == Align::Left    ? e.box.x
                       : e.align == Align::Right ? e.box.right() - width
                                                 : e.box.x + (e.box.width - width) / 2;
      inks.push_back({left, left + width, e.box.y, e.box.bottom(), &e.text});
    }
  }
  std::vector<std::string> found;
  for (std::size_t i = 0; i < inks.size(); ++i) {
    for (std::size_t j = i + 1; j < inks.size(); ++j) {
      const Ink& a = inks[i];
      const Ink& b = inks[j];
      if (a.top < b.bottom && b.top < a.bottom && a.left < b.right + kGap &&
          b.left < a.right + kGap) {
        found.push_back(*a.text + " | " + *b.text);
      }
    }
  }
  return found;
}

// Every value the fields allow prints whole: long ones as people write them
// on one line, the widest letters the field can hold wrapped within the band
// where they must be, never cut; headings stand apart from each other.
TEST_F(ShippedLayouts, EveryValueTheFieldsAllowPrintsWhole) {
  setTitles(kLongValues.at("Title1"), kLongValues.at("Title3"));
  const auto longValue = [](const std::string& field, std::size_t size) {
    const std::string& value = kLongValues.at(field);
    EXPECT_EQ(characterCount(value), size) << field;  // the longest the field allows
    return value;
  };
  const auto wide = [](char letter) {
    return [letter](const std::string&, std::size_t size) { return widest(letter, size); };
  };
  for (const char* file : {"DIARYREP.DB", "CHOREREP.DB", "CARDREP.DB"}) {
    insert(file, record(file, longValue, day(2025, 3, 3)));
    insert(file, record(file, wide('W'), day(2025, 3, 4)));
    insert(file, record(file, wide('m'), day(2025, 3, 5)));
  }
  const std::map<std::string_view, std::vector<const char*>> headings = {
      {reports::kCalendar, {"Week of"}},
      {reports::kToDo, {"Rank", "Task", "Created", "Started", "Finished"}},
      {reports::kCardFile, {"Alias", "Last", "First", "Firm", "Phone", "Ext"}}};
  const QtTextMeasurer measurer;
  for (const Shipped& layout : shippedLayouts()) {
    SCOPED_TRACE(layout.name);
    const std::string& table = layout.tables.front();
    auto report = run(layout, table);
    ASSERT_TRUE(report.ok()) << report.error().message;
    const auto pdf = dir_.path() / (layout.name + ".pdf");
    ASSERT_TRUE(report->writePdf(pdf).ok());
    const std::string text = pdfText(pdf);
    const std::string drawn = withoutSpaces(pdfText(pdf, "pdftotext -raw"));

    // The alpha fields the layout's items show, with their sizes.
    auto parsed = LayoutLibrary(dir_.path()).load(layout.name);
    ASSERT_TRUE(parsed.ok());
    std::vector<std::pair<std::string, std::size_t>> shown;
    bool memos = false;
    for (const auto& band : parsed->bands) {
      for (const auto& item : band.items) {
        memos = memos || item.kind == ItemKind::Memo;
        if (item.kind == ItemKind::Lookup) {
          EXPECT_THAT(text, HasSubstr(kLongValues.at(item.field)));
        }
        if (item.kind != ItemKind::Field) continue;
        const auto& def = tables::definitionOf(table);
        const auto& field = def.fields[*def.fieldIndex(item.field)];
        if (field.type == FieldType::Alpha) {
          shown.emplace_back(field.name, static_cast<std::size_t>(field.size));
        }
      }
    }
    for (const auto& [field, size] : shown) {
      EXPECT_THAT(text, HasSubstr(kLongValues.at(field))) << field;
      for (const char letter : {'W', 'm'}) {
        const std::string value = widest(letter, size);
        EXPECT_THAT(drawn, HasSubstr(value)) << field;
        if (size <= 4) {
          EXPECT_THAT(text, HasSubstr(value)) << field << ": a short code fits a line";
        }
      }
    }
    for (const char* heading : headings.at(layout.kind)) EXPECT_THAT(text, HasSubstr(heading));
    if (memos) {
      EXPECT_THAT(drawn, HasSubstr("Bringthesignedofferandthefloorplans"));
    }
    for (const auto& page : report->model().pages) {
      EXPECT_THAT(touching(page, measurer), ::testing::IsEmpty());
    }
  }
  // Report titles of the widest letters wrap under each other in the heading.
  const std::string title1 = widest('W', 40);
  const std::string title3 = widest('m', 40);
  setTitles(title1, title3);
  for (const Shipped& layout : shippedLayouts()) {
    auto report = run(layout, layout.tables.front());
    ASSERT_TRUE(report.ok()) << report.error().message;
    const auto pdf = dir_.path() / (layout.name + " titles.pdf");
    ASSERT_TRUE(report->writePdf(pdf).ok());
    const std::string drawn = withoutSpaces(pdfText(pdf, "pdftotext -raw"));
    EXPECT_THAT(drawn, HasSubstr(title1)) << layout.name;
    EXPECT_THAT(drawn, HasSubstr(title3)) << layout.name;
    EXPECT_THAT(touching(report->model().pages.front(), measurer), ::testing::IsEmpty());
  }
}

// Five weeks as the calendar preparation writes them: day by day, each day's
// appointments (none to three, with long formatted descriptions and notes,
// each day shorter than a page), then filler rows up to two a day.
TEST_F(ShippedLayouts, CalendarsKeepEachDayOnOnePageAndHeadEveryContinuedWeek) {
  const Date monday = day(2025, 3, 3);
  const auto& def = tables::definitionOf("DIARYREP.DB");
  const auto set = [&](table::Record& r, const char* field, Value v) {
    r[*def.fieldIndex(field)] = std::move(v);
  };
  std::map<std::string, std::string> dayOf;  // appointment name -> its day, "03/04/25"
  int number = 0;
  for (int d = 0; d < 35; ++d) {
    const Date when = monday + d;
    const int appointments = (d * 7) % 4;
    for (int slot = 0; slot < std::max(appointments, 2); ++slot) {
      table::Record r(def.fields.size());
      set(r, "Date", Value::date(when));
      set(r, "WeekStart", Value::date(monday + std::int64_t{d / 7} * 7));
      if (slot < appointments) {
        const std::string name = "Appointment " + std::to_string(++number);
        dayOf[name] = valueText(Value::date(when), ValueFormat::Short);
        set(r, "Name", Value::alpha(name));
        set(r, "Rank", Value::alpha("A" + std::to_string(slot)));
        std::string desc = "<p>Bring the <b>signed</b> offer and the <i>floor plans</i>.</p>";
        for (int more = 0; more < number % 2; ++more) {
          desc +=
              "<p>Then a longer part of the description, which goes on so that it wraps "
              "over several lines of the page and makes the row a tall one.</p>";
        }
        set(r, "Desc", Value::memo(desc));
        set(r, "Notes", Value::memo(number % 3 ? "" : "<ul><li>keys</li><li>permit</li></ul>"));
      } else {
        set(r, "Name", Value::alpha("~"));
      }
      insert("DIARYREP.DB", r);
    }
  }
  for (const Shipped& layout : shippedLayouts()) {
    if (layout.kind != reports::kCalendar) continue;
    SCOPED_TRACE(layout.name);
    auto report = run(layout, "DIARYREP.DB");
    ASSERT_TRUE(report.ok()) << report.error().message;
    const auto& pages = report->model().pages;
    // The pages on which each text stands.
    std::map<std::string, std::set<std::size_t>> onPages;
    std::vector<std::vector<std::string>> weeks(pages.size());  // "March 3, 2025", in order
    std::vector<bool> continued(pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
      for (const auto& e : pages[p].elements) {
        onPages[e.text].insert(p);
        if (e.text == "(continued)") continued[p] = true;
        if (e.text.find(", 2025") != std::string::npos && e.font.bold) weeks[p].push_back(e.text);
      }
    }
    if (layout.depth != reports::kTaskDepths[0].label) {
      EXPECT_GT(pages.size(), 2u);
    }
    for (int d = 0; d < 35; ++d) {
      const std::string date = valueText(Value::date(monday + d), ValueFormat::Short);
      EXPECT_EQ(onPages[date].size(), 1u) << date << " is split";
    }
    for (const auto& [name, date] : dayOf) EXPECT_EQ(onPages[name], onPages[date]) << name;
    for (std::size_t p = 1; p < pages.size(); ++p) {
      ASSERT_FALSE(weeks[p].empty()) << "page " << p + 1;
      const bool goesOn = onPages[weeks[p].front()].count(p - 1) > 0;
      EXPECT_EQ(continued[p], goesOn) << "page " << p + 1;
    }
  }
}

}  // namespace
}  // namespace almanor::report
