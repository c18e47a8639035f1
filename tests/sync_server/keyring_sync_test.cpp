// `almanor sync` with a system keyring to keep the password in: each run
// of the program goes in a D-Bus session of its own whose Secret Service
// (gnome-keyring) keeps its keyring in a throwaway HOME, so the keyring of
// whoever runs the tests is never touched. A password the server took is
// kept for the next run; --forget removes it; a password given on standard
// input replaces a kept one that no longer works.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/program/program.h"
#include "tests/support/radicale_server.h"
#include "tests/support/temp_folder.h"

namespace almanor {
namespace {

namespace fs = std::filesystem;
using almanor::testing::Program;
using almanor::testing::RadicaleServer;
using almanor::testing::TempFolder;
using ::testing::HasSubstr;
using ::testing::Not;

// What in_keyring_session.sh exits with when it cannot set up the session
// (and the set-up check when the keyring's own tool is missing).
constexpr int kNoKeyringSession = 77;

class KeptPassword : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto [status, output] = inSession(
        {"sh", "-c",
         "command -v secret-tool >/dev/null || { echo secret-tool is not installed; exit 77; }"});
    if (status == kNoKeyringSession) GTEST_SKIP() << output;
    ASSERT_EQ(status, 0) << output;
    if (Status started = server_.start(); !started)
      GTEST_SKIP() << "Radicale cannot start: " << started.error().message;
    writeFile(password_, server_.password() + "\n");
    writeFile(wrong_, "not-the-password\n");
    writeFile(noInput_, "");
  }
  void TearDown() override {
    if (!fs::exists(data())) return;
    const auto [status, findings] = almanor({"--check", "--data", data().string()});
    EXPECT_EQ(status, 0) << findings;
  }

  struct Outcome {
    int status;
    std::string output;
  };
  // `command` run in a keyring session of its own on the keyring of this
  // test, its standard input read from `input` (empty when not given).
  Outcome inSession(std::vector<std::string> command, const fs::path& input = {}) const {
    const fs::path home = home_.path();
    Program program(command, runtime_.path(),
                    {{"HOME", home.string()},
                     {"XDG_DATA_HOME", (home / "share").string()},
                     {"XDG_CONFIG_HOME", (home / "config").string()},
                     {"XDG_CACHE_HOME", (home / "cache").string()},
                     {"KEYRING_PASSWORD", "throwaway"}},
                    input.empty() ? noInput_ : input);
    const int status = program.wait(std::chrono::seconds(120));
    return {status, program.output()};
  }
  Outcome almanor(std::vector<std::string> args, const fs::path& input = {}) const {
    args.insert(args.begin(), ALMANOR_REAL_PROGRAM);
    return inSession(std::move(args), input);
  }
  // `almanor sync` on the test's folder, with `args` after --data.
  Outcome sync(std::vector<std::string> args, const fs::path& input = {}) const {
    args.insert(args.begin(), {"sync", "--data", data().string()});
    return almanor(std::move(args), input);
  }
  Outcome syncAsNew(const fs::path& input) const {
    return sync({"--url", server_.url(), "--user", server_.user(), "--password-stdin"}, input);
  }
  // What the Secret Service keeps for the account, looked up as any other
  // program of the session would.
  Outcome kept() const {
    return inSession({"secret-tool", "lookup", "server", "almanor", "user", account()});
  }
  std::string account() const { return server_.user() + " on " + server_.url(); }
  static void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }

  fs::path data() const { return base_.path() / "data"; }
  RadicaleServer server_;
  TempFolder base_, home_, runtime_;
  fs::path password_ = base_.path() / "password";
  fs::path wrong_ = base_.path() / "wrong";
  fs::path noInput_ = base_.path() / "empty";
};

TEST_F(KeptPassword, ALoginThatWorkedKeepsThePasswordUntilForgotten) {
  const auto [first, said] = syncAsNew(password_);
  ASSERT_EQ(first, 0) << said;
  EXPECT_THAT(said, Not(HasSubstr("keyring")));
  const auto [found, secret] = kept();
  EXPECT_EQ(found, 0) << secret;
  EXPECT_THAT(secret, HasSubstr(server_.password()));

  // The next run needs neither the server nor the password again.
  const auto [again, synced] = sync({});
  EXPECT_EQ(again, 0) << synced;
  EXPECT_THAT(synced, HasSubstr("Synced"));

  const auto [forgot, told] = sync({"--forget"});
  EXPECT_EQ(forgot, 0) << told;
  EXPECT_THAT(
      told, HasSubstr("The password of " + account() + " is no longer kept in the system keyring"));
  EXPECT_NE(kept().status, 0);
  const auto [asked, why] = sync({});
  EXPECT_EQ(asked, 1) << why;
  EXPECT_THAT(why, HasSubstr("no password is kept in the system keyring for " + account() +
                             ": give it on standard input with --password-stdin"));
  // Forgetting what is not kept is no error.
  EXPECT_EQ(sync({"--forget"}).status, 0);
}

TEST_F(KeptPassword, APasswordGivenOnStandardInputReplacesAKeptOneThatFails) {
  ASSERT_EQ(syncAsNew(password_).status, 0);
  // A password the server refuses is not kept in place of one that works.
  EXPECT_EQ(sync({"--password-stdin"}, wrong_).status, 1);
  EXPECT_EQ(sync({}).status, 0);

  // The password changed on the server: the kept one fails. (The item
  // replaced is the keyring library's own, schema and all.)
  const auto [stored, how] =
      inSession({"secret-tool", "store", "--label=almanor", "xdg:schema", "org.qt.keychain",
                 "server", "almanor", "user", account(), "type", "plaintext"},
                wrong_);
  ASSERT_EQ(stored, 0) << how;
  const auto [refused, why] = sync({});
  EXPECT_EQ(refused, 1) << why;
  EXPECT_THAT(why, HasSubstr("The server refused the user name or password (the password kept in "
                             "the system keyring; give another with --password-stdin"));

  const auto [given, synced] = sync({"--password-stdin"}, password_);
  EXPECT_EQ(given, 0) << synced;
  EXPECT_THAT(kept().output, HasSubstr(server_.password()));
  const auto [again, output] = sync({});
  EXPECT_EQ(again, 0) << output;
  EXPECT_THAT(output, Not(HasSubstr(server_.password())));
}

}  // namespace
}  // namespace almanor
