// The almanor program on a data folder another process uses: a script run
// stops, naming the folder, and writes nothing; a second planner brings the
// running one to the front and ends; the lock goes with a killed planner.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/core/folder_lock.h"
#include "tests/program/program.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::StartsWith;

using almanor::testing::contentOf;
using almanor::testing::Program;

// A planner running on `data`, once it holds the folder.
class RunningPlanner : public Program {
 public:
  RunningPlanner(const fs::path& data, const fs::path& runtime)
      : Program({"--data", data.string()}, runtime) {
    const fs::path lock = data / almanor::FolderLock::kFileName;
    const std::string self = std::to_string(pid()) + "\n";
    for (auto end = std::chrono::steady_clock::now() + 20s;
         contentOf(lock) != self && running() && std::chrono::steady_clock::now() < end;)
      std::this_thread::sleep_for(20ms);
    EXPECT_EQ(contentOf(lock), self) << output();
  }
};

class ScriptFile {
 public:
  explicit ScriptFile(const std::string& text) { std::ofstream(path_) << text; }
  std::string path() const { return path_.string(); }

 private:
  almanor::testing::TempFolder dir_;
  fs::path path_ = dir_.path() / "run.script";
};

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

// A runtime folder of the test's own: what a killed planner leaves there
// goes with it.
class SecondProcess : public ::testing::Test {
 protected:
  almanor::testing::TempFolder runtime_;
};

TEST_F(SecondProcess, AScriptRunStopsNamingTheFolderAndWritesNoTable) {
  almanor::testing::TempFolder base;
  const fs::path data = base.path() / "data";
  fs::create_directory(data);
  fs::create_directory_symlink(data, base.path() / "link");
  auto held = almanor::FolderClaim::take(data);
  ASSERT_TRUE(held && held->lock);
  const ScriptFile script("expect rows VAR.DB 1\n");

  Program run({"--data", (base.path() / "link").string(), "--script", script.path()},
              runtime_.path());
  EXPECT_EQ(run.wait(), 1);
  EXPECT_EQ(run.output(), "almanor: The data folder " + fs::canonical(data).string() +
                              " is in use by another Almanor process (process " +
                              std::to_string(getpid()) +
                              "); close it, or give another folder with --data\n");
  EXPECT_EQ(namesIn(data), std::vector<std::string>{almanor::FolderLock::kFileName});
}

TEST_F(SecondProcess, ASecondPlannerBringsTheRunningOneToTheFrontAndEnds) {
  almanor::testing::TempFolder data;
  RunningPlanner first(data.path(), runtime_.path());
  // Another spelling of the folder reaches the same planner.
  Program second({"--data", (data.path() / ".").string()}, runtime_.path());
  EXPECT_EQ(second.wait(), 0) << second.output();
  EXPECT_EQ(second.output(), "almanor: Almanor is already running on " +
                                 fs::canonical(data.path()).string() +
                                 "; its window was brought to the front\n");
  EXPECT_TRUE(first.running()) << first.output();
}

TEST_F(SecondProcess, APlannerThatCannotHandOverStopsNamingTheFolder) {
  almanor::testing::TempFolder data;
  auto held = almanor::FolderClaim::take(data.path());  // held by no planner
  ASSERT_TRUE(held && held->lock);
  // The box that says so is closed by the screenshot hook, which reports it.
  almanor::testing::TempFolder pictures;
  Program second({"--data", data.path().string()}, runtime_.path(),
                 {{"ALMANOR_SCREENSHOT_DIR", pictures.path().string()}});
  EXPECT_EQ(second.wait(), 1);
  const std::string inUse = "The data folder " + fs::canonical(data.path()).string() +
                            " is in use by another Almanor process (process " +
                            std::to_string(getpid()) + "), which did not come to the front";
  EXPECT_THAT(second.output(), HasSubstr("almanor: " + inUse));
  EXPECT_THAT(second.output(), HasSubstr("closed the box \"Error\": " + inUse));
}

TEST_F(SecondProcess, TheLockGoesWithAKilledPlanner) {
  almanor::testing::TempFolder data;
  RunningPlanner first(data.path(), runtime_.path());
  first.kill(SIGKILL);
  const ScriptFile script("expect rows VAR.DB 1\n");
  Program run({"--data", data.path().string(), "--script", script.path()}, runtime_.path());
  EXPECT_EQ(run.wait(), 0) << run.output();
  EXPECT_THAT(run.output(), StartsWith("1 passed, 0 failed\n"));
  // and a new planner starts there
  RunningPlanner next(data.path(), runtime_.path());
  EXPECT_TRUE(next.running()) << next.output();
}

}  // namespace
