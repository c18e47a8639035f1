// The eighteen layouts the reports form runs, each on every table it may be
// handed, in a data directory set up as the program sets it up.
#include <filesystem>

#include <gtest/gtest.h>

#include "forms/alm/tables/system_tables.h"
#include "host/report/report_engine.h"
#include "host/table/table.h"
#include "host/table/table_space.h"
#include "tests/report/report_fixture.h"
#include "tests/table/temp_dir.h"

namespace almanor::report {
namespace {

using testing::day;

// A record of `file` with `text` in every alpha and memo field and a date in
// every date field.
table::Record sample(std::string_view file, const std::string& text) {
  table::Record record;
  for (const auto& field : tables::definitionOf(file).fields) {
    if (field.type == FieldType::Alpha) {
      record.push_back(Value::alpha(text.substr(0, static_cast<std::size_t>(field.size))));
    } else if (field.type == FieldType::Memo) {
      record.push_back(Value::memo("<p>" + text + " <b>memo</b></p>"));
    } else if (field.type == FieldType::Date) {
      record.push_back(Value::date(day(2025, 3, 3)));
    } else {
      record.push_back(Value::number(7));
    }
  }
  return record;
}

TEST(ShippedLayouts, EveryLayoutRunsOnEveryTableItIsGiven) {
  almanor::testing::TempDir dir;
  table::TableSpace space(dir.path());
  ASSERT_TRUE(tables::setUpDataDirectory(space).ok());
  for (const char* file : {"DIARYREP.DB", "CHORE.DB", "CHOREREP.DB", "CARD.DB", "CARDREP.DB"}) {
    auto table = space.open(file);
    ASSERT_TRUE(table.ok()) << file;
    ASSERT_TRUE((*table)->insert(sample(file, "Alpha")).ok()) << file;
    ASSERT_TRUE((*table)->insert(sample(file, "Beta")).ok()) << file;
  }
  for (const auto& entry : std::filesystem::directory_iterator(ALMANOR_LAYOUT_DIR)) {
    std::filesystem::copy_file(entry.path(), dir.path() / entry.path().filename());
  }
  const FixedClock clock(day(2025, 3, 14));
  ReportEngine engine(space, clock);
  const struct {
    char kind;
    std::vector<const char*> tables;
  } kinds[] = {{'C', {"DIARYREP.DB"}},
               {'T', {"CHOREREP.DB", "CHORE.DB"}},
               {'F', {"CARDREP.DB", "CARD.DB"}}};
  int runs = 0;
  for (const auto& [kind, tables] : kinds) {
    const std::string depths = kind == 'F' ? "PAN" : "TDN";
    for (const char depth : depths) {
      for (const char paper : {'P', 'L'}) {
        const std::string name = std::string("ALM") + kind + depth + paper;
        const auto orient = paper == 'P' ? Orientation::Portrait : Orientation::Landscape;
        for (const char* table : tables) {
          auto report = engine.run({name, orient, 1, std::nullopt, table});
          ASSERT_TRUE(report.ok()) << name << " on " << table << ": " << report.error().message;
          EXPECT_EQ(report->pageCount(), 1) << name;
          EXPECT_EQ(report->landscape(), paper == 'L') << name;
          ++runs;
        }
      }
    }
  }
  EXPECT_EQ(runs, 30);
}

}  // namespace
}  // namespace almanor::report
