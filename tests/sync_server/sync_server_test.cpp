// Two data folders syncing through one Radicale server with `almanor sync`,
// the password on standard input and no keyring to be had: what one folder
// makes, edits and deletes reaches the other; the same record changed in
// both keeps the server's version and a "(conflict)" copy; a server killed
// in the middle of a sync loses nothing and the next run completes. And the
// planner's File -> Sync in the process of its windows, which show what came
// in at once. Every test ends with `almanor --check` on both folders.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/sync_session.h"
#include "host/core/clock.h"
#include "host/form/form_modules.h"
#include "host/form/program_commands.h"
#include "host/script/script_run.h"
#include "host/table/table.h"
#include "host/table/table_space.h"
#include "planner/tables/identity.h"
#include "planner/tables/system_tables.h"
#include "planner/tables/task_counter.h"
#include "tests/program/program.h"
#include "tests/support/radicale_server.h"
#include "tests/support/records.h"
#include "tests/support/scenario.h"
#include "tests/support/temp_folder.h"

namespace almanor {
namespace {

namespace fs = std::filesystem;
using almanor::testing::Program;
using almanor::testing::RadicaleServer;
using almanor::testing::TempFolder;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kTables[] = {"DIARY.DB", "CHORE.DB", "CARD.DB"};

using Records = testing::RecordsByUid;
using testing::recordsByUid;

// The UID of the record of `file` whose `field` is `text`; "" when none is.
std::string uidWhere(const fs::path& folder, std::string_view file, const std::string& field,
                     const std::string& text) {
  for (const auto& [uid, fields] : recordsByUid(folder, file))
    if (fields.at(field) == text) return uid;
  return {};
}

// The folder's tables as the program sets them up, for a test to write in
// while no program runs on it.
class Tables {
 public:
  explicit Tables(const fs::path& folder) : space_(folder) {
    Status set = tables::setUpDataDirectory(space_);
    EXPECT_TRUE(set) << set.error().message;
  }
  std::shared_ptr<table::Table> table(std::string_view file) {
    auto opened = space_.open(file);
    EXPECT_TRUE(opened) << file;
    return opened ? *opened : nullptr;
  }

  void addAppointment(std::string_view day, const std::string& name) {
    const double number = tables::TaskCounter::next(space_);
    auto added =
        table("DIARY.DB")
            ->insert(testing::record("DIARY.DB", {{"Date", Value::date(testing::isoDate(day))},
                                                  {"TaskNo", Value::number(number)},
                                                  {"Name", Value::alpha(name)}}));
    EXPECT_TRUE(added) << added.error().message;
  }
  void setField(std::string_view file, const std::string& uid, std::string_view field,
                const std::string& text) {
    const auto t = table(file);
    const auto id = t->find(*t->definition().fieldIndex(tables::kUidField), Value::alpha(uid));
    ASSERT_TRUE(id) << uid;
    auto record = t->read(*id);
    ASSERT_TRUE(record);
    (*record)[*t->definition().fieldIndex(field)] = Value::alpha(text);
    Status written = t->update(*id, *record);
    ASSERT_TRUE(written) << written.error().message;
  }
  void remove(std::string_view file, const std::string& uid) {
    const auto t = table(file);
    const auto id = t->find(*t->definition().fieldIndex(tables::kUidField), Value::alpha(uid));
    ASSERT_TRUE(id) << uid;
    Status removed = t->remove(*id);
    ASSERT_TRUE(removed) << removed.error().message;
  }

 private:
  table::TableSpace space_;
};

class SyncServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Status started = server_.start(); !started)
      GTEST_SKIP() << "Radicale cannot start: " << started.error().message;
    writeFile(password_, server_.password() + "\n");
    writeFile(noInput_, "");
  }
  void TearDown() override {
    for (const fs::path& folder : {a(), b()}) {
      if (!fs::exists(folder)) continue;
      const auto [status, findings] = run({"--check", "--data", folder.string()});
      EXPECT_EQ(status, 0) << folder << ":\n" << findings;
    }
  }

  struct Outcome {
    int status;
    std::string output;
  };
  Outcome run(const std::vector<std::string>& args, const fs::path& input = {}) const {
    Program program(args, runtime_.path(), environment(), input.empty() ? noInput_ : input);
    const int status = program.wait(std::chrono::seconds(120));
    return {status, program.output()};
  }
  // `almanor sync` on `folder`, the server named and the password given.
  std::vector<std::string> syncArgs(const fs::path& folder) const {
    return {"sync",        "--data", folder.string(), "--url",
            server_.url(), "--user", server_.user(),  "--password-stdin"};
  }
  Outcome sync(const fs::path& folder) const { return run(syncArgs(folder), password_); }
  void expectSynced(const fs::path& folder) const {
    const auto [status, output] = sync(folder);
    EXPECT_EQ(status, 0) << folder << ":\n" << output;
  }
  void expectSameRecords() const {
    for (const char* table : kTables)
      EXPECT_EQ(recordsByUid(a(), table), recordsByUid(b(), table)) << table;
  }
  // The sample folder of --demo, around 16 August 1994, synced with the
  // server, and a new folder that syncs all of it.
  void syncSampleToBoth() {
    ASSERT_EQ(run({"--demo", a().string()}).status, 0);
    expectSynced(a());
    expectSynced(b());
    expectSameRecords();
  }

  // No keyring: the session bus is one that is not there, so no test ever
  // reads or writes the keyring of whoever runs it.
  testing::Environment environment() const {
    return {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (runtime_.path() / "no-bus").string()}};
  }
  static void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }

  // The items the server stores with that extension (".ics", ".vcf"),
  // outside its caches. It renames files as it writes: what vanishes
  // meanwhile is not counted.
  std::size_t serverItems(std::string_view extension) const {
    std::size_t count = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(server_.storage(), error), end;
         !error && entry != end; entry.increment(error)) {
      if (entry->path().filename().string().starts_with(".Radicale")) {
        entry.disable_recursion_pending();
      } else {
        count += entry->path().extension() == extension;
      }
    }
    return count;
  }

  const fs::path& runtime() const { return runtime_.path(); }
  const fs::path& passwordFile() const { return password_; }
  fs::path a() const { return base_.path() / "a"; }
  fs::path b() const { return base_.path() / "b"; }
  RadicaleServer server_;

 private:
  TempFolder base_, runtime_;
  fs::path password_ = base_.path() / "password";
  fs::path noInput_ = base_.path() / "empty";
};

TEST_F(SyncServer, RecordsEditsAndDeletesOfEitherFolderReachTheOther) {
  syncSampleToBoth();
  EXPECT_FALSE(recordsByUid(b(), "DIARY.DB").empty());
  EXPECT_FALSE(recordsByUid(b(), "CHORE.DB").empty());
  EXPECT_FALSE(recordsByUid(b(), "CARD.DB").empty());

  const Records appointments = recordsByUid(a(), "DIARY.DB");
  const std::string editedInA = appointments.begin()->first;
  const std::string removedInA = std::next(appointments.begin())->first;
  const std::string editedInB = std::prev(appointments.end())->first;
  const std::string cardEditedInB = recordsByUid(b(), "CARD.DB").begin()->first;
  {
    Tables inA(a());
    inA.setField("DIARY.DB", editedInA, "Name", "Edited in A");
    inA.remove("DIARY.DB", removedInA);
    inA.addAppointment("1994-08-18", "Made in A");
  }
  {
    Tables inB(b());
    inB.setField("DIARY.DB", editedInB, "Name", "Edited in B");
    inB.setField("CARD.DB", cardEditedInB, "Firm", "Firm from B");
    inB.addAppointment("1994-08-19", "Made in B");
  }
  expectSynced(a());
  expectSynced(b());
  expectSynced(a());
  expectSameRecords();
  const Records synced = recordsByUid(a(), "DIARY.DB");
  EXPECT_EQ(synced.at(editedInA).at("Name"), "Edited in A");
  EXPECT_EQ(synced.at(editedInB).at("Name"), "Edited in B");
  EXPECT_FALSE(synced.contains(removedInA));
  EXPECT_NE(uidWhere(b(), "DIARY.DB", "Name", "Made in A"), "");
  EXPECT_NE(uidWhere(a(), "DIARY.DB", "Name", "Made in B"), "");
  EXPECT_EQ(recordsByUid(a(), "CARD.DB").at(cardEditedInB).at("Firm"), "Firm from B");

  // Nothing changed since: a sync leaves both as they are.
  expectSynced(b());
  expectSameRecords();
}

TEST_F(SyncServer, ARecordChangedInBothKeepsTheServersVersionAndAConflictCopy) {
  syncSampleToBoth();
  const std::string uid = recordsByUid(a(), "DIARY.DB").begin()->first;
  Tables(a()).setField("DIARY.DB", uid, "Name", "Lunch as A has it");
  Tables(b()).setField("DIARY.DB", uid, "Name", "Lunch as B has it");
  expectSynced(a());
  const auto [status, output] = sync(b());
  ASSERT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("conflict"));

  const Records inB = recordsByUid(b(), "DIARY.DB");
  EXPECT_EQ(inB.at(uid).at("Name"), "Lunch as A has it");
  const std::string copy = uidWhere(b(), "DIARY.DB", "Name", "Lunch as B has it (conflict)");
  ASSERT_NE(copy, "");
  EXPECT_NE(copy, uid);
  EXPECT_EQ(inB.at(copy).at("Date"), inB.at(uid).at("Date"));

  expectSynced(a());
  expectSameRecords();
}

// The planner's File -> Sync runs in the planner's process on its own
// tables: the week shown lists the appointments received at once.
TEST_F(SyncServer, TheWeekShownListsWhatTheSyncReceived) {
  ASSERT_EQ(run({"--demo", a().string()}).status, 0);
  expectSynced(a());
  int argc = 1;
  char name[] = "sync_server_test";
  char* argv[] = {name, nullptr};
  const QCoreApplication application(argc, argv);
  fs::create_directories(b());
  table::TableSpace space(b());
  ASSERT_TRUE(tables::setUpDataDirectory(space));
  const FixedClock clock(testing::isoDate("1994-08-16"));
  form::ProgramCommands commands;
  commands.add("Sync", [&]() {
    return app::syncWithServer(space, {.url = server_.url(), .user = server_.user()},
                               server_.password(), clock.today())
        .summary;
  });
  form::FormModules modules(ALMANOR_TEST_FORM_DIR);
  std::ostringstream out;
  {
    script::ScriptRun script("file_sync", space, clock, modules, out, std::move(commands));
    if (script.runLines({"start alm.FDL", "expect active Almanor",
                         "expect value Almanor TUE.TueRecord.Name 1 \"\"",
                         "command Almanor \"File Sync\"", "expect status \"Synced: 37 received\"",
                         "expect value Almanor TUE.TueRecord.Name 1 \"Dentist, 8:30\"",
                         "expect value Almanor CHORE.ChoreRecord.Name 1 \"Tax return\""}))
      script.finish();
    EXPECT_EQ(script.summary(), 0) << out.str();
  }
  testing::expectConsistentFolder(space);
  expectSameRecords();
}

// What the sync refuses, each with its message and exit status; a login the
// server refused keeps no server for the folder.
TEST_F(SyncServer, RefusedRunsSayWhy) {
  writeFile(a().parent_path() / "wrong", "not-the-password\n");
  const struct {
    std::vector<std::string> args;
    const char* input;
    int status;
    const char* message;
  } cases[] = {
      {{"--url", server_.url(), "--user", server_.user(), "--password-stdin"},
       "wrong",
       1,
       "almanor: The server refused the user name or password\n"},
      {{"--password-stdin"}, "password", 2, "no server is set up for this data folder"},
      {{"--url", "http://example.org/", "--user", "ann", "--password-stdin"},
       "password",
       1,
       "use https:// for example.org"},
      {{"--url", server_.url(), "--user", server_.user()},
       "password",
       1,
       "give it on standard input with --password-stdin"},
      {{"--forget", "--password-stdin"}, "password", 2, "--forget removes the kept password"},
  };
  for (const auto& [args, input, status, message] : cases) {
    std::vector<std::string> command{"sync", "--data", a().string()};
    command.insert(command.end(), args.begin(), args.end());
    const auto [exited, output] = run(command, a().parent_path() / input);
    EXPECT_EQ(exited, status) << message << ":\n" << output;
    EXPECT_THAT(output, HasSubstr(message));
    EXPECT_THAT(output, Not(HasSubstr(server_.password())));
  }
}

// Without a keyring the sync says so once and goes on: the password is then
// asked for again on the next run.
TEST_F(SyncServer, WithoutAKeyringThePasswordIsNotKept) {
  const auto [status, output] = sync(a());
  ASSERT_EQ(status, 0) << output;
  const std::string notice = "the system keyring is not available";
  ASSERT_THAT(output, HasSubstr(notice));
  EXPECT_EQ(output.find(notice), output.rfind(notice)) << output;
  EXPECT_THAT(output, HasSubstr("Synced"));
  const auto [again, asked] = run({"sync", "--data", a().string()});
  EXPECT_EQ(again, 1) << asked;
  EXPECT_THAT(asked, HasSubstr("no password for " + server_.user() + " on " + server_.url() +
                               ": give it on standard input with --password-stdin"));
  // Another spelling of the same server names the same account.
  std::string spelling = "HTTP" + server_.url().substr(4);
  spelling.pop_back();
  const auto [respelt, named] = run({"sync", "--data", a().string(), "--url", spelling});
  EXPECT_EQ(respelt, 1) << named;
  EXPECT_THAT(named, HasSubstr("no password for " + server_.user() + " on " + server_.url() + ":"));
}

TEST_F(SyncServer, AServerKilledInTheMiddleLosesNothingAndTheNextRunCompletes) {
  ASSERT_EQ(run({"--demo", a().string()}).status, 0);
  {
    Tables inA(a());
    for (int i = 0; i < 400; ++i)
      inA.addAppointment(i % 2 ? "1994-08-17" : "1994-08-24", "Appointment " + std::to_string(i));
  }
  const std::size_t total = recordsByUid(a(), "DIARY.DB").size();
  {
    Program syncing(syncArgs(a()), runtime(), environment(), passwordFile());
    // Killed once some of the appointments are on the server.
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         serverItems(".ics") < 40 && syncing.running() && std::chrono::steady_clock::now() < end;)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(syncing.running()) << "the sync ended before the server was killed";
    server_.kill();
    EXPECT_EQ(syncing.wait(std::chrono::seconds(60)), 1);
    const std::string output = syncing.output();
    EXPECT_THAT(output, HasSubstr("almanor: Cannot reach the server"));
    EXPECT_THAT(output, Not(HasSubstr("Synced")));
    EXPECT_THAT(output, Not(HasSubstr(server_.password())));
  }
  const auto [checked, findings] = run({"--check", "--data", a().string()});
  EXPECT_EQ(checked, 0) << findings;
  EXPECT_EQ(recordsByUid(a(), "DIARY.DB").size(), total);

  ASSERT_TRUE(server_.start());
  expectSynced(a());
  expectSynced(b());
  expectSameRecords();
  EXPECT_EQ(recordsByUid(b(), "DIARY.DB").size(), total);
}

// The program killed (as by kill -9) at random moments of its syncs, while
// it sends a few hundred records and while another folder receives them:
// after each kill the folder passes its check, and once runs complete both
// folders hold the same records, the server each record once, and no
// conflict copy was made.
TEST_F(SyncServer, ASyncKilledAtAnyMomentLosesNothingAndMakesNoCopies) {
  ASSERT_EQ(run({"--demo", a().string()}).status, 0);
  {
    Tables inA(a());
    for (int i = 0; i < 300; ++i)
      inA.addAppointment(i % 2 ? "1994-08-17" : "1994-08-24", "Appointment " + std::to_string(i));
  }
  fs::create_directories(b());
  {
    const Tables setUp(b());  // set up, so that the kills fall in its syncs
  }
  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> moment(0, 1500);  // milliseconds into a run
  for (const fs::path& folder : {a(), b(), a(), b(), a(), b()}) {
    SCOPED_TRACE(folder.string());
    {
      Program syncing(syncArgs(folder), runtime(), environment(), passwordFile());
      std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
      if (syncing.running()) syncing.kill(SIGKILL);
      syncing.wait();
    }
    const auto [checked, findings] = run({"--check", "--data", folder.string()});
    EXPECT_EQ(checked, 0) << findings;
  }
  expectSynced(a());
  expectSynced(b());
  expectSynced(a());
  expectSameRecords();
  std::size_t calendar = 0;
  for (const char* file : {"DIARY.DB", "CHORE.DB"}) {
    for (const auto& [uid, fields] : recordsByUid(a(), file)) {
      ++calendar;
      EXPECT_THAT(fields.at("Name"), Not(HasSubstr("(conflict"))) << file << " " << uid;
    }
  }
  EXPECT_EQ(serverItems(".ics"), calendar);
  EXPECT_EQ(serverItems(".vcf"), recordsByUid(a(), "CARD.DB").size());
}

}  // namespace
}  // namespace almanor
