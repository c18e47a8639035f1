// almanor --demo DIR: a sample folder around today that the planner shows
// and the check passes; never written over a folder holding records.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "host/table/table.h"
#include "host/table/table_space.h"
#include "planner/tables/system_tables.h"
#include "tests/program/program.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"

namespace almanor {
namespace {

namespace fs = std::filesystem;
using almanor::testing::Program;
using almanor::testing::TempFolder;
using ::testing::HasSubstr;

// Today in the program's runs: Tuesday 16 August 1994, in the week ending
// Sunday the 21st.
const Date kMonday = *Date::fromYmd(1994, 8, 15);

class Demo : public ::testing::Test {
 protected:
  fs::path data() const { return base_.path() / "data"; }

  std::pair<int, std::string> run(const std::vector<std::string>& args,
                                  const testing::Environment& env = {}) const {
    Program program(args, runtime_.path(), env);
    const int status = program.wait(std::chrono::seconds(60));
    return {status, program.output()};
  }

  std::vector<table::Record> records(std::string_view file) const {
    table::TableSpace space(data());
    std::vector<table::Record> all;
    auto table = space.open(file);
    EXPECT_TRUE(table) << file;
    if (table) {
      EXPECT_TRUE((*table)->forEach([&all](table::RecordId, const table::Record& record) {
        all.push_back(record);
        return Status{};
      }));
    }
    return all;
  }

  static const Value& field(std::string_view file, const table::Record& record,
                            std::string_view name) {
    return record[*tables::definitionOf(file).fieldIndex(name)];
  }

  fs::path script(const std::string& text) const {
    const fs::path file = base_.path() / "run.script";
    std::ofstream(file) << text;
    return file;
  }

 private:
  TempFolder base_, runtime_;
};

// The sample covers what every window shows: most days of this week and the
// next, formatted descriptions, to-do items in each state, firm-only cards;
// its TaskNo counter lies above every number, so the check passes.
TEST_F(Demo, ANewFolderGetsASampleAroundTodayThatPassesTheCheck) {
  const auto [status, output] = run({"--demo", data().string()});
  ASSERT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("almanor --data " + data().string()));

  std::set<Date> days;
  int described = 0;
  for (const table::Record& r : records("DIARY.DB")) {
    const Date date = *field("DIARY.DB", r, "Date").asDate();
    EXPECT_GE(date, kMonday);
    EXPECT_LE(date, kMonday + 13);
    days.insert(date);
    described += field("DIARY.DB", r, "Desc").isBlank() ? 0 : 1;
  }
  EXPECT_GE(days.size(), 10u) << "most of the fourteen days have an appointment";
  EXPECT_GE(described, 3);

  std::set<std::string> states;
  for (const table::Record& r : records("CHORE.DB")) {
    const bool finished = isPresent(field("CHORE.DB", r, "Finished").asDate());
    const bool started = isPresent(field("CHORE.DB", r, "Started").asDate());
    states.insert(finished ? "finished" : started ? "started" : "open");
    if (finished) {
      EXPECT_EQ(field("CHORE.DB", r, "Rank").toText(), "___ ");
    }
  }
  EXPECT_EQ(states, (std::set<std::string>{"open", "started", "finished"}));

  const std::vector<table::Record> cards = records("CARD.DB");
  EXPECT_EQ(cards.size(), 12u);
  int firmOnly = 0;
  for (const table::Record& r : cards) {
    firmOnly += field("CARD.DB", r, "Last").isBlank() && field("CARD.DB", r, "First").isBlank() &&
                        !field("CARD.DB", r, "Firm").isBlank()
                    ? 1
                    : 0;
  }
  EXPECT_GE(firmOnly, 2);

  const auto [checked, findings] = run({"--check", "--data", data().string()});
  EXPECT_EQ(checked, 0) << findings;

  // The planner shows this week's sample.
  const auto [ran, report] = run({"--data", data().string(), "--script",
                                  script(R"(
start alm.FDL
expect value Almanor MON.MonRecord.Name 1 "Team meeting"
expect value Almanor TUE.TueRecord.Name 1 "Dentist, 8:30"
expect value Almanor SUN.SunRecord.Name 1 "Brunch with Sam"
)")
                                      .string()});
  EXPECT_EQ(ran, 0) << report;
}

// A folder with the user's records is left as it was, whichever table holds
// them; --demo names its folder alone.
TEST_F(Demo, AFolderHoldingRecordsIsRefusedAndLeftAsItWas) {
  fs::create_directory(data());
  {
    table::TableSpace space(data());
    ASSERT_TRUE(tables::setUpDataDirectory(space));
    auto card = space.open("CARD.DB");
    ASSERT_TRUE(card);
    ASSERT_TRUE((*card)->insert(testing::record("CARD.DB", {{"Alias", Value::alpha("me")}})));
  }
  const auto [status, output] = run({"--demo", data().string()});
  EXPECT_EQ(status, 1);
  EXPECT_THAT(output, HasSubstr("holds records already (CARD.DB)"));
  EXPECT_EQ(records("CARD.DB").size(), 1u);
  EXPECT_TRUE(records("DIARY.DB").empty());
  EXPECT_TRUE(records("CHORE.DB").empty());

  const auto [usage, said] = run({"--demo", data().string(), "--data", data().string()});
  EXPECT_EQ(usage, 2) << said;
}

// A sample a table refuses leaves every table empty: on 20 January of the
// year 1 the appointments fit, but the to-do items would be made before the
// first day a table stores.
TEST_F(Demo, ASampleATableRefusesWritesNoTable) {
  const auto [status, output] = run({"--demo", data().string()}, {{"ALMANOR_TODAY", "0001-01-20"}});
  EXPECT_EQ(status, 1);
  EXPECT_THAT(output, HasSubstr("The date for field Created lies outside the years 1 to 9999"));
  for (const char* file : {"DIARY.DB", "CHORE.DB", "CARD.DB"})
    EXPECT_TRUE(records(file).empty()) << file;
}

}  // namespace
}  // namespace almanor
