// A record reported as posted survives a kill -9 of the process at any
// moment, and the file stays readable.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>

#include "forms/alm/tables/system_tables.h"
#include "host/table/table.h"
#include "host/table/tcursor.h"
#include "tests/table/temp_dir.h"

namespace almanor::table {
namespace {

// Posts appointments numbered from `first` and writes each number to `out`
// once its post returned. Never returns.
[[noreturn]] void postForever(const std::filesystem::path& dir, int out, int first) {
  TableSpace space(dir);
  TCursor c;
  if (!c.open(space, "DIARY.DB") || !c.edit()) _exit(2);
  for (int n = first;; ++n) {
    if (!c.insertAfterRecord() || !c.setField("Date", Value::date(Date::fromDays(9000 + n % 50))) ||
        !c.setField("Name", Value::alpha("Entry " + std::to_string(n))) ||
        !c.setField("TaskNo", Value::number(n)) || !c.post()) {
      _exit(3);
    }
    if (write(out, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
  }
}

TEST(TableCrash, PostedRecordsSurviveKillNine) {
  testing::TempDir dir;
  {
    TableSpace space(dir.path());
    ASSERT_TRUE(space.create("DIARY.DB", tables::definitionOf("DIARY.DB")));
  }
  std::mt19937 random(std::random_device{}());
  std::set<int> reported;
  int next = 1;
  for (int round = 0; round < 5; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      postForever(dir.path(), fds[1], next);
    }
    close(fds[1]);
    // Read what the child reports for a random while, then kill it.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(std::uniform_int_distribution<int>(30, 300)(random));
    int n = 0;
    while (std::chrono::steady_clock::now() < deadline && read(fds[0], &n, sizeof n) == sizeof n) {
      reported.insert(n);
    }
    kill(child, SIGKILL);
    while (read(fds[0], &n, sizeof n) == sizeof n) reported.insert(n);  // in the pipe before the kill
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);

    TableSpace space(dir.path());
    auto t = space.open("DIARY.DB");
    ASSERT_TRUE(t.ok()) << t.error().message;
    std::set<int> stored;
    ASSERT_TRUE((*t)->forEach([&](RecordId, const Record& r) {
      stored.insert(static_cast<int>(*r[3].number()));
      return Status();
    }));
    for (int posted : reported) ASSERT_TRUE(stored.count(posted)) << "lost post " << posted;
    next = stored.empty() ? 1 : *stored.rbegin() + 1;
  }
  EXPECT_GT(reported.size(), 5u);
}

}  // namespace
}  // namespace almanor::table
