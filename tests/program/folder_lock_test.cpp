// The data folder's lock: one holder, whatever the folder's spelling, and
// gone with the holder.

#include "host/core/folder_lock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_folder.h"

namespace almanor {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Claims folders through FolderClaim::take and checks its three outcomes: an error, a claim that
// holds the lock, and a claim whose lock is empty because the folder is taken, which then names
// the holder's process. The result must therefore be tested first and its lock second. A lock
// lasts until its claim goes or resets it, so the order of claiming and releasing decides what a
// later claim finds.
TEST(FolderLock, EverySpellingOfAFolderMeetsTheOneLock) {
  testing::TempFolder base;
  const fs::path data = base.path() / "data";
  fs::create_directories(data / "sub");
  fs::create_directory_symlink(data, base.path() / "link");
  auto held = FolderClaim::take(data);
  ASSERT_TRUE(held) << held.error().message;
  ASSERT_TRUE(held->lock);
  EXPECT_EQ(held->folder, fs::canonical(data));

  for (const fs::path& spelling : {data / ".", base.path() / "link", data / "sub" / "..",
                                   base.path() / "link" / "sub" / ".." / "."}) {
    auto second = FolderClaim::take(spelling);
    ASSERT_TRUE(second) << spelling << ": " << second.error().message;
    // Being taken is no error: the claim comes back without a lock. Both claims are made in this
    // process, so the lock must also keep out a second claim by the process that holds it.
    EXPECT_FALSE(second->lock) << spelling;
    EXPECT_EQ(second->folder, held->folder) << spelling;
    EXPECT_EQ(second->holder, ::getpid()) << spelling;
  }
}

TEST(FolderLock, IsFreeOnceReleasedEvenWhileAProgramItStartedRuns) {
  testing::TempFolder data;
  auto first = FolderClaim::take(data.path());
  ASSERT_TRUE(first && first->lock);
  // A program started while the lock is held does not inherit it.
  pid_t child = 0;
  char sleep[] = "sleep";
  char seconds[] = "60";
  char* argv[] = {sleep, seconds, nullptr};
  // No file actions are given, so the child gets each descriptor not marked close-on-exec; a lock
  // descriptor among them could keep the folder locked for the 60 seconds of the sleep.
  ASSERT_EQ(::posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
  first->lock.reset();
  // Checked only after the child is killed and reaped, as a failed ASSERT returns at once and
  // would leave it running.
  auto again = FolderClaim::take(data.path());
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->lock);
}

TEST(FolderLock, AFolderThatCannotBeLockedIsAnErrorNamingIt) {
  testing::TempFolder base;
  const fs::path missing = base.path() / "missing";
  auto none = FolderClaim::take(missing);
  ASSERT_FALSE(none);
  EXPECT_THAT(none.error().message, HasSubstr(missing.string()));

  const fs::path linked = base.path() / "linked";
  fs::create_directory(linked);
  std::ofstream(base.path() / "elsewhere") << "";
  // The target exists, so the refusal comes from the lock file being a link, not from a link that
  // leads nowhere.
  fs::create_symlink(base.path() / "elsewhere", linked / FolderLock::kFileName);
  auto link = FolderClaim::take(linked);
  ASSERT_FALSE(link);
  EXPECT_EQ(link.error().message, "Cannot lock the data folder " + fs::canonical(linked).string() +
                                      ": .almanor.lock is a symbolic link");
}

TEST(FolderLock, AFolderThisUserCannotWriteIsAnErrorNamingIt) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder";
  testing::TempFolder base;
  const fs::path readOnly = base.path() / "read-only";
  fs::create_directory(readOnly);
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
  auto refused = FolderClaim::take(readOnly);
  // Restored before the assertions, which may leave the test early.
  fs::permissions(readOnly, fs::perms::owner_all);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "Cannot lock the data folder " +
                                         fs::canonical(readOnly).string() +
                                         ": .almanor.lock: Permission denied");
}

}  // namespace
}  // namespace almanor
