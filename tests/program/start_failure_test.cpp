// A planner that cannot start says why on standard error and in an "Error"
// box (closed here by the screenshot hook, which reports what it closed),
// then exits 1; a script run says it on standard error only. A damaged
// table that is only ever rebuilt does not stop the start.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/program/program.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using almanor::testing::Environment;
using almanor::testing::Program;
using almanor::testing::TempFolder;
using ::testing::HasSubstr;
using ::testing::Not;

// Spoils a start in several ways and compares what the program prints, how it exits and what it
// leaves in the folder. A spoil function damages the folder or changes the environment and returns
// the message to expect, so it must run before the Program is constructed. The planners run with
// ALMANOR_SCREENSHOT_DIR set, which turns a box on the screen into text in the output. The last
// test follows one folder through set-up, damage, check, start and a second check.
struct FailedStart {
  const char* what;
  // Spoils the start with the data folder `data`; the message expected.
  std::function<std::string(const fs::path& data, Environment& env)> spoil;
};

// AScriptRunShowsNoBox takes the first entry by its index, so a new entry belongs after it.
const FailedStart kFailedStarts[] = {
    {"a damaged DIARY.DB",
     [](const fs::path& data, Environment&) {
       fs::create_directory(data);
       std::ofstream(data / "DIARY.DB") << "not a table";
       return "The data folder " + data.string() +
              " cannot be set up: The file DIARY.DB is not an Almanor table";
     }},
    {"a file where the data folder should be",
     [](const fs::path& data, Environment&) {
       std::ofstream(data) << "a file";
       return "Cannot create the data folder " + data.string();
     }},
    {"no form directory",
     [](const fs::path& data, Environment& env) {
       const fs::path forms = data.parent_path() / "no-forms";
       env.emplace_back("ALMANOR_FORM_DIR", forms.string());
       return "Form directory " + forms.string() + " is missing";
     }},
};

TEST(StartFailure, APlannerShowsItInAnErrorBoxAndExits1) {
  for (const FailedStart& start : kFailedStarts) {
    SCOPED_TRACE(start.what);
    // New folders for each entry, so that one entry's damage cannot reach the next.
    TempFolder base, runtime, pictures;
    const fs::path data = base.path() / "data";
    Environment env{{"ALMANOR_SCREENSHOT_DIR", pictures.path().string()}};
    const std::string message = start.spoil(data, env);
    Program planner({"--data", data.string()}, runtime.path(), env);
    EXPECT_EQ(planner.wait(), 1);
    const std::string output = planner.output();
    // One message has to arrive twice: in the planner's own line and in the hook's line about the
    // box.
    EXPECT_THAT(output, HasSubstr("almanor: " + message));
    EXPECT_THAT(output, HasSubstr("closed the box \"Error\": " + message));
  }
}

TEST(StartFailure, AFolderThatCannotBeWrittenIsShownInABox) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder";
  TempFolder data, runtime, pictures;
  // Listing and entering the folder stay possible, but no file can be created in it, so the start
  // fails at the lock file.
  fs::permissions(data.path(), fs::perms::owner_read | fs::perms::owner_exec);
  Program planner({"--data", data.path().string()}, runtime.path(),
                  {{"ALMANOR_SCREENSHOT_DIR", pictures.path().string()}});
  EXPECT_EQ(planner.wait(), 1);
  EXPECT_THAT(planner.output(), HasSubstr("closed the box \"Error\": Cannot lock the data folder " +
                                          data.path().string()));
  fs::permissions(data.path(), fs::perms::owner_all);
}

TEST(StartFailure, AScriptRunShowsNoBox) {
  TempFolder base, runtime, pictures;
  const fs::path data = base.path() / "data";
  Environment env{{"ALMANOR_SCREENSHOT_DIR", pictures.path().string()}};
  const std::string message = kFailedStarts[0].spoil(data, env);
  // The script does not exist either, yet the message expected is about the folder, so a missing
  // script must not end the run before the folder's failure is told. The picture folder is given
  // so that a box, if one opened, would show in the output.
  Program run({"--data", data.string(), "--script", "/nonexistent.script"}, runtime.path(), env);
  EXPECT_EQ(run.wait(), 1);
  EXPECT_THAT(run.output(), HasSubstr("almanor: " + message));
  EXPECT_THAT(run.output(), Not(HasSubstr("closed the box")));
}

TEST(StartFailure, ADamagedWeekTableIsCheckedAsItIsThenMadeAnewAtStart) {
  TempFolder data, runtime, pictures;
  Program setUp({"--data", data.path().string(), "--script", "/dev/null"}, runtime.path());
  ASSERT_EQ(setUp.wait(), 0) << setUp.output();
  // Opening for output empties the table first, so these words are its whole content and can be
  // compared with the kept copy later.
  std::ofstream(data.path() / "MON.DB") << "not a table";

  // This has to come before the planner's start, which replaces the table; the check only reports,
  // and so leaves no MON.DB.damaged.
  Program check({"--check", "--data", data.path().string()}, runtime.path());
  EXPECT_EQ(check.wait(), 1);
  EXPECT_THAT(check.output(), HasSubstr("MON.DB: The file MON.DB is not an Almanor table"));
  EXPECT_FALSE(fs::exists(data.path() / "MON.DB.damaged"));

  // Taking pictures, the planner ends once it has settled.
  Program planner({"--data", data.path().string()}, runtime.path(),
                  {{"ALMANOR_SCREENSHOT_DIR", pictures.path().string()}});
  EXPECT_EQ(planner.wait(), 0) << planner.output();
  EXPECT_THAT(planner.output(), HasSubstr("almanor: MON.DB was damaged and has been rebuilt; "
                                          "the damaged file is kept as MON.DB.damaged"));
  EXPECT_THAT(planner.output(), Not(HasSubstr("closed the box")));
  EXPECT_EQ(almanor::testing::contentOf(data.path() / "MON.DB.damaged"), "not a table");
  // Status 0 here covers the rebuilt MON.DB and shows that the kept copy beside it is not counted
  // as damage.
  Program after({"--check", "--data", data.path().string()}, runtime.path());
  EXPECT_EQ(after.wait(), 0) << after.output();
}

}  // namespace
