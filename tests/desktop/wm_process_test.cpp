// The planner program under the window manager, ended by SIGTERM with a
// change pending: it closes as its Close does, without asking. A pending
// change that can be stored is; text a field refuses is dropped, and the
// data folder stays as it was and checks clean.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "host/core/date_text.h"
#include "host/table/table_space.h"
#include "host/table/tcursor.h"
#include "planner/tables/system_tables.h"
#include "real_forms_fixture.h"
#include "tests/support/temp_folder.h"
#include "wm_display.h"

namespace almanor::desktop::test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kEndSeconds = 10;

class PlannerProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* missing = std::getenv("ALMANOR_TEST_WM_MISSING"))
      GTEST_SKIP() << "no window manager to test under: " << missing;
    if (startProgram({"xdotool", "version"}) < 0) GTEST_SKIP() << "no xdotool to type with";
    setenv("ALMANOR_TODAY", "1994-08-16", 1);
  }
  void TearDown() override {
    if (planner_ > 0) {  // a planner that did not end
      kill(planner_, SIGKILL);
      waitpid(planner_, nullptr, 0);
    }
  }

  // An appointment stored before the planner starts.
  void store(const char* date, const char* name) {
    table::TableSpace tables(dir_.path());
    ASSERT_TRUE(tables::setUpDataDirectory(tables));
    table::TCursor diary;
    ASSERT_TRUE(diary.open(tables, "DIARY.DB"));
    ASSERT_TRUE(diary.edit());
    ASSERT_TRUE(diary.insertAfterRecord());
    ASSERT_TRUE(diary.setField("Date", Value::date(dateVal(date, Date()).value())));
    ASSERT_TRUE(diary.setField("Name", Value::alpha(name)));
    ASSERT_TRUE(diary.setField("TaskNo", Value::number(1)));
    ASSERT_TRUE(diary.close());
    ASSERT_TRUE(tables::setUpDataDirectory(tables));  // the counter above it
  }
  void start() {
    planner_ = startProgram({ALMANOR_TEST_PROGRAM, "--data", dir_.path().string()});
    ASSERT_GT(planner_, 0);
    ASSERT_TRUE(cameToFront("Almanor"));
  }
  ::testing::AssertionResult cameToFront(const std::string& title) {
    const auto deadline = Clock::now() + std::chrono::seconds(kEndSeconds);
    std::string seen;
    while (Clock::now() < deadline) {
      seen = probe_.activeTitle();
      if (seen == title) return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ::testing::AssertionFailure()
           << "\"" << title << "\" not in front; \"" << seen << "\" is";
  }
  // Keys as the user types them, into the window in front.
  static void keys(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    const pid_t typing = startProgram(args);
    ASSERT_GT(typing, 0);
    ASSERT_EQ(waitForExit(typing, kEndSeconds), 0);
  }
  // The planner's exit status after SIGTERM; -1 when it did not end (it is
  // killed then).
  int terminate() {
    kill(planner_, SIGTERM);
    const int status = waitForExit(planner_, kEndSeconds);
    if (status != -1) planner_ = -1;
    return status;
  }
  std::vector<std::string> stored() {
    table::TableSpace tables(dir_.path());
    return storedAppointments(tables);
  }
  int check() {
    const pid_t checking =
        startProgram({ALMANOR_TEST_PROGRAM, "--check", "--data", dir_.path().string()});
    return checking > 0 ? waitForExit(checking, kEndSeconds) : -1;
  }

  testing::TempFolder dir_{"almanor-process-"};
  WindowManagerProbe probe_{std::getenv("DISPLAY") ? std::getenv("DISPLAY") : ""};
  pid_t planner_ = -1;
};

// Return on today's empty day row brings up a new appointment, pending.
TEST_F(PlannerProcessTest, SigtermStoresAPendingNewAppointment) {
  start();
  keys({"key", "Return"});
  ASSERT_TRUE(cameToFront("Calendar"));
  EXPECT_EQ(terminate(), 0);
  const std::vector<std::string> appointments = stored();
  ASSERT_EQ(appointments.size(), 1U);
  EXPECT_TRUE(appointments.front().ends_with(" 08/16/94")) << appointments.front();
  EXPECT_EQ(check(), 0);
}

// Whichever field of the appointment has the focus, sixty letters more are
// refused: a date they are not, and a name too long.
TEST_F(PlannerProcessTest, SigtermDropsRefusedTextAndLeavesTheDataAsItWas) {
  store("1994-08-16", "Dentist");
  const std::vector<std::string> before = stored();
  start();
  keys({"key", "Return"});
  ASSERT_TRUE(cameToFront("Calendar"));
  keys({"key", "F9", "End"});
  keys({"type", "--delay", "1", std::string(60, 'x')});
  EXPECT_EQ(terminate(), 0);
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(check(), 0);
}

}  // namespace
}  // namespace almanor::desktop::test
