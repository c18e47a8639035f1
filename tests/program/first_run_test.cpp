// The planner's first start on a new data folder says where the data is kept,
// later starts do not; Qt's own options are left to Qt; --help names every
// option, setting and where the keys are told.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/program/program.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using almanor::testing::Environment;
using almanor::testing::Program;
using almanor::testing::TempFolder;
using ::testing::HasSubstr;
using ::testing::Not;

// Starts the built program in temporary folders and judges it by its exit status and combined
// output. The fixture's run() adds the picture folder, starts a Program, waits for its end and
// hands back both results. What one run leaves in a data folder is there for the next, so the
// order of runs matters: a repeat counts as a later start only because an earlier run set the
// folder up.
const char kWhereKept[] = "Your planner's data is kept in ";

class FirstRun : public ::testing::Test {
 protected:
  // The program run to its end: its exit status and output. A planner,
  // taking pictures, ends once it has settled.
  std::pair<int, std::string> run(const std::vector<std::string>& args, Environment env = {}) {
    // Program sets the variables in order, each overwriting the last, so this entry, added at the
    // end, wins over one of the same name from the caller.
    env.emplace_back("ALMANOR_SCREENSHOT_DIR", pictures_.path().string());
    Program program(args, runtime_.path(), env);
    // A run still going after 60 seconds is killed and gives -1, a status that no test here
    // expects.
    const int status = program.wait(std::chrono::seconds(60));
    return {status, program.output()};
  }

  TempFolder base_, runtime_, pictures_;
};

TEST_F(FirstRun, APlannerOnANewFolderSaysWhereTheDataIsKeptOnce) {
  const fs::path xdg = base_.path() / "xdg";
  const Environment env{{"XDG_DATA_HOME", xdg.string()}};
  // Without --data the folder comes from XDG_DATA_HOME with almanor added, so for base/xdg the
  // sentence must end in base/xdg/almanor.
  const std::string said = kWhereKept + (xdg / "almanor").string();

  auto [first, firstOutput] = run({}, env);
  EXPECT_EQ(first, 0) << firstOutput;
  EXPECT_THAT(firstOutput, HasSubstr("almanor: " + said));
  EXPECT_TRUE(fs::exists(xdg / "almanor" / "DIARY.DB"));

  auto [again, againOutput] = run({}, env);
  EXPECT_EQ(again, 0) << againOutput;
  EXPECT_THAT(againOutput, Not(HasSubstr(kWhereKept)));
}

TEST_F(FirstRun, AnEmptyFolderIsNewAndAScriptRunSaysNothing) {
  const fs::path empty = base_.path() / "empty";
  fs::create_directory(empty);
  auto [status, output] = run({"--data", empty.string()});
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr(kWhereKept + empty.string()));

  const fs::path scripted = base_.path() / "scripted";
  auto [scriptStatus, scriptOutput] = run({"--data", scripted.string(), "--script", "/dev/null"});
  EXPECT_EQ(scriptStatus, 0) << scriptOutput;
  EXPECT_THAT(scriptOutput, Not(HasSubstr(kWhereKept)));
  // Set up by the script run, the folder is no longer new to the planner.
  auto [later, laterOutput] = run({"--data", scripted.string()});
  EXPECT_EQ(later, 0) << laterOutput;
  EXPECT_THAT(laterOutput, Not(HasSubstr(kWhereKept)));
}

TEST_F(FirstRun, QtsOwnOptionsAreLeftToQt) {
  const fs::path data = base_.path() / "data";
  const fs::path script = base_.path() / "var.script";
  // The unnamed stream closes at the end of the statement, so the text is in the file before a
  // program reads it.
  std::ofstream(script) << "expect rows VAR.DB 1\n";
  // The rows share one data folder; the last two name none, since they must end with 2 over the
  // options. -reverse stands right before --data to show that it takes no value, and -platforms
  // shows that a longer name is not taken for -platform.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* output;
  } cases[] = {
      {{"-platform", "offscreen", "--script", script.string(), "--data", data.string()},
       0,
       "1 passed, 0 failed"},
      {{"--script", script.string(), "-style=Fusion", "-reverse", "--data", data.string()},
       0,
       "1 passed, 0 failed"},
      {{"--data", data.string(), "-style", "Fusion", "-qwindowgeometry", "800x600+0+0"}, 0, ""},
      {{"--script", script.string(), "-platform"}, 2, "almanor: -platform needs a value"},
      {{"-platforms", "offscreen"}, 2, "almanor: unknown option -platforms"},
  };
  for (const auto& c : cases) {
    auto [status, output] = run(c.args);
    EXPECT_EQ(status, c.status) << c.args[0] << ": " << output;
    // An empty expected text is found in any output, so that row checks the status alone.
    EXPECT_THAT(output, HasSubstr(c.output)) << c.args[0];
  }
}

TEST_F(FirstRun, HelpNamesEveryOptionSettingAndTheKeyMap) {
  auto [status, help] = run({"--help"});
  EXPECT_EQ(status, 0);
  for (const char* named :
       {"--data DIR", "--script FILE", "--check", "--demo DIR", "--version", "almanor report",
        "almanor agenda", "-platform", "-style", "XDG_DATA_HOME", "ALMANOR_TODAY",
        "ALMANOR_PRINT_TO", "ALMANOR_FORM_DIR", "ALMANOR_LAYOUT_DIR", "ALMANOR_SCREENSHOT_DIR",
        "Key map", "docs/desktop.md", "almanor(1)"}) {
    EXPECT_THAT(help, HasSubstr(named));
  }
}

}  // namespace
