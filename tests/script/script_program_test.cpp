// The almanor program running scripts over the fixture forms tasks.FDL and
// note.FDL, each run over a fresh data folder, as a user runs it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct ProgramRun {
  // Stays -1 when the pipe cannot be made, and is set to -1 when a signal ends the child, so
  // neither case can match an expected 0, 1 or 2.
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

using Environment = std::vector<std::pair<std::string, std::string>>;  // an empty value unsets

// Runs the program with `args`, ALMANOR_TODAY=`today` (empty: today is not
// fixed) and the settings of `env`.
ProgramRun runProgram(const std::vector<std::string>& args, const std::string& today = "1994-08-16",
                      const Environment& env = {}) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    // Both streams go into the one pipe, so `output` holds their text in the order in which it
    // reaches the pipe.
    dup2(pipeEnds[1], STDOUT_FILENO);
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    setenv("ALMANOR_FORM_DIR", SCRIPT_FIXTURE_DIR, 1);
    setenv("ALMANOR_TODAY", today.c_str(), 1);
    // Comes after the two settings above, so that an entry of `env` can replace the form folder or
    // the date.
    for (const auto& [name, value] : env) {
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<char*> argv{const_cast<char*>(ALMANOR_PROGRAM)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the arguments by this null pointer. The other pointers lead into the
    // strings of `args`, which must stay unchanged until the call.
    argv.push_back(nullptr);
    execv(ALMANOR_PROGRAM, argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and the flushing of buffers
    // copied from the test process, which would otherwise print their text a second time.
    _exit(127);
  }
  // The parent has to give up its own write end before it reads: read reports the end of the
  // output only once no write end is open, so the loop below would wait forever.
  close(pipeEnds[1]);
  ProgramRun run;
  char buffer[4096];
  // Empties the pipe before waiting for the child. With waitpid first, a child that writes more
  // than the pipe holds would block on its write and never exit, and both processes would hang.
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    run.output.append(buffer, static_cast<std::size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The program's check of a data folder: no finding.
void expectConsistentFolder(const std::filesystem::path& data) {
  // Calls runProgram directly, since runScriptFile would itself call this check again.
  const ProgramRun check = runProgram({"--check", "--data", data.string()});
  EXPECT_EQ(check.output, "No problems found.\n");
  EXPECT_EQ(check.exitCode, 0);
}

// Runs the script over `data`, then checks the folder.
ProgramRun runScriptFile(const std::string& script, const std::filesystem::path& data) {
  // The program has exited when runProgram returns, so the check reads the folder as the script
  // left it. A finding fails the test but still lets the caller see the result of the script.
  ProgramRun run = runProgram({"--data", data.string(), "--script", script});
  expectConsistentFolder(data);
  return run;
}

// Keeps the folder object alive through both the run and its check. The caller gets no path back,
// so a test that looks at the data or runs again over it must bring its own folder.
ProgramRun runScriptFile(const std::string& script) {
  almanor::testing::TempFolder data;
  return runScriptFile(script, data.path());
}

// Writes the script into a folder of its own and runs it over `data`.
ProgramRun runScriptText(const std::string& name, const std::string& text,
                         const std::filesystem::path& data) {
  almanor::testing::TempFolder scripts;
  // The file name matters to the callers: reports begin with it and leave out the folder, as in
  // "stop.script:5".
  const std::string path = (scripts.path() / name).string();
  // The unnamed stream is destroyed at the end of this statement, which writes out and closes the
  // file before the program opens it.
  std::ofstream(path) << text;
  return runScriptFile(path, data);
}

class ScriptFile : public ::testing::TestWithParam<const char*> {};

TEST_P(ScriptFile, PassesEveryCheck) {
  const ProgramRun run = runScriptFile(std::string(SCRIPT_DIR) + "/" + GetParam());
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The number of passes is left open, so that a check can be added to a script without a change
  // here.
  EXPECT_THAT(run.output, HasSubstr(" passed, 0 failed\n"));
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptFile, ::testing::Values("editing.script", "windows.script"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           // GoogleTest takes only letters, digits and underscores in these names,
                           // so the name is cut at the first dot: "editing.script" becomes
                           // "editing".
                           const std::string file = param.param;
                           return file.substr(0, file.find('.'));
                         });

TEST(ScriptReport, NamesEachFailedLineAndCountsLast) {
  const ProgramRun run = runScriptFile(std::string(SCRIPT_DIR) + "/failing.script");
  EXPECT_EQ(run.exitCode, 1);
  const char* expected =
      "failing.script:5: expect open Tasks 2\n"
      "  expected: \"2\"\n"
      "  seen:     \"1\"\n"
      "failing.script:6: click Tasks No_Such_Button\n"
      "  expected: an object No_Such_Button in \"Tasks\"\n"
      "  seen:     no such object\n"
      "failing.script:7: expect value Calendar Name \"x\"\n"
      "  expected: a window \"Calendar\"\n"
      "  seen:     open windows: \"Tasks\"\n"
      "failing.script:9: expect status \"Saved\"\n"
      "  expected: \"Saved\"\n"
      "  seen:     \"\"\n"
      "failing.script:10: wave Tasks\n"
      "  expected: a command: start, click, key, type, choose, command, hover, unhover, "
      "activate, answer, file\n"
      "  seen:     \"wave\"\n"
      "failing.script:11: expect rows CHORE.DB\n"
      "  expected: expect rows FILE N\n"
      "  seen:     1 argument\n"
      "failing.script:12: type Tasks FieldGroup.Name \"open quote\n"
      "  expected: a line of words\n"
      "  seen:     a quote is not closed\n"
      "2 passed, 7 failed\n";
  EXPECT_EQ(run.output, expected);
}

struct UnansweredBox {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  const char* script;  // its line 5 shows a box with no answer queued
  const char* report;  // what the run says of line 5
};

// GoogleTest finds this function by argument-dependent lookup and uses it to print the parameter,
// which would otherwise appear as the raw bytes of the struct.
void PrintTo(const UnansweredBox& box, std::ostream* out) {
  *out << box.name;
}

class UnansweredBoxStopsTheRun : public ::testing::TestWithParam<UnansweredBox> {};

TEST_P(UnansweredBoxStopsTheRun, AtTheLineThatShowedIt) {
  almanor::testing::TempFolder data;
  const ProgramRun run = runScriptText("stop.script", GetParam().script, data.path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.output, HasSubstr(GetParam().report));
  EXPECT_THAT(run.output, Not(HasSubstr("stop.script:6")));
  EXPECT_THAT(run.output, HasSubstr(" passed, 1 failed\n"));
}

INSTANTIATE_TEST_SUITE_P(
    ScriptReport, UnansweredBoxStopsTheRun,
    ::testing::Values(UnansweredBox{"question",
                                    "start tasks.FDL\n"
                                    "key Tasks LIST F9\n"
                                    "key Tasks LIST.TaskRecord.Name Insert\n"
                                    "type Tasks LIST.TaskRecord.Name \"Left unsaved\"\n"
                                    "command Tasks MenuControlClose\n"
                                    "expect rows CHORE.DB 7\n",
                                    "stop.script:5: command Tasks MenuControlClose\n"
                                    "  expected: an answer queued for every box\n"
                                    "  seen:     the box \"Save changes\" saying \"Do you want to "
                                    "save your changes to this record?\" found no answer\n"},
                      // An information box has only "OK", yet that answer must be queued too.
                      UnansweredBox{
                          "info",
                          "start tasks.FDL\n"
                          "answer Delete OK\n"
                          "click Tasks Delete_Button\n"
                          "expect box Delete \"There is nothing to delete\"\n"
                          "click Tasks Delete_Button\n"
                          "expect rows CHORE.DB 7\n",
                          "stop.script:5: click Tasks Delete_Button\n"
                          "  expected: an answer queued for every box\n"
                          "  seen:     the box \"Delete\" saying \"There is nothing to delete\" "
                          "found no answer\n"}),
    [](const ::testing::TestParamInfo<UnansweredBox>& param) { return param.param.name; });

TEST(ScriptReport, TheEndClosesWindowsWithQueuedAnswersAndReportsUnusedOnes) {
  almanor::testing::TempFolder data;
  // No line closes the window, so the question comes up only when the script is over and takes the
  // queued "Yes".
  const ProgramRun run = runScriptText("end.script",
                                       "start tasks.FDL\n"
                                       "key Tasks LIST F9\n"
                                       "key Tasks LIST.TaskRecord.Name Insert\n"
                                       "type Tasks LIST.TaskRecord.Name \"Kept at the end\"\n"
                                       "answer \"Save changes\" Yes\n"
                                       "answer Delete Yes\n",
                                       data.path());
  EXPECT_EQ(run.exitCode, 1);
  // No line is an expectation, hence 0 passed. The one failure is the "Delete" answer still in the
  // queue, reported under "end" in place of a line number.
  EXPECT_EQ(run.output,
            "end.script:end: answer \"Delete\" Yes\n"
            "  expected: a box \"Delete\" to take the answer\n"
            "  seen:     no such box shown\n"
            "0 passed, 1 failed\n");

  // The closing window saved the change.
  const ProgramRun next = runScriptText(
      "next.script", "expect field CHORE.DB 1 Name \"Kept at the end\"\n", data.path());
  // A second process reads the record, so the change must have reached the folder and not just the
  // memory of the first run.
  EXPECT_EQ(next.output, "1 passed, 0 failed\n");
}

TEST(Program, OptionsAndSettings) {
  almanor::testing::TempFolder data;
  const std::string dir = data.path().string();
  struct Case {
    std::vector<std::string> args;
    std::string today;
    int exitCode;
    std::string output;
  };
  // The last two cases differ only in the date. With a malformed one the message is about the date
  // although the script cannot be read either, so the date has to be checked first.
  const std::vector<Case> cases = {
      {{"--version"}, "", 0, "almanor "},
      {{"--help"}, "", 0, "Usage: almanor"},
      {{"--colour"}, "", 2, "almanor: unknown option --colour"},
      {{"--data"}, "", 2, "almanor: --data needs a value"},
      {{"--script", "x.script", "alm.FDL"}, "", 2, "give no form file with --script"},
      {{"--data", dir, "--script", "/nonexistent.script"},
       "16.8.94",
       2,
       "ALMANOR_TODAY is not a date of the form YYYY-MM-DD: 16.8.94"},
      {{"--data", dir, "--script", "/nonexistent.script"},
       "",
       2,
       "Cannot read the script /nonexistent.script"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runProgram(c.args, c.today);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args[0] << ": " << run.output;
    EXPECT_THAT(run.output, HasSubstr(c.output)) << c.args[0];
  }
}

TEST(Program, DefaultDataFolderFollowsXdgThenHome) {
  almanor::testing::TempFolder base;
  const std::string home = (base.path() / "home").string();
  const std::string xdg = (base.path() / "xdg").string();
  const std::string script = (base.path() / "var.script").string();
  // Needs no data prepared: the row it expects comes from the program's own setup of a new folder.
  std::ofstream(script) << "expect rows VAR.DB 1\n";
  struct Case {
    std::string xdgDataHome;
    std::filesystem::path folder;
  };
  const std::vector<Case> cases = {
      {xdg, base.path() / "xdg" / "almanor"},
      {"", base.path() / "home" / ".local" / "share" / "almanor"},
      {"relative/data",
       base.path() / "home" / ".local" / "share" / "almanor"},  // not absolute: ignored
  };
  for (const Case& c : cases) {
    // The second and third cases expect the same folder, so a VAR.DB left by one would satisfy the
    // other even if its run had written elsewhere.
    std::filesystem::remove_all(base.path() / "home");
    std::filesystem::remove_all(base.path() / "xdg");
    // Passes no --data, since the default folder is what is tested. runProgram unsets
    // XDG_DATA_HOME for the empty value, so the second case tests a missing variable and not an
    // empty one.
    const ProgramRun run = runProgram({"--script", script}, "1994-08-16",
                                      {{"HOME", home}, {"XDG_DATA_HOME", c.xdgDataHome}});
    EXPECT_EQ(run.output, "1 passed, 0 failed\n") << c.xdgDataHome;
    EXPECT_TRUE(std::filesystem::exists(c.folder / "VAR.DB")) << c.xdgDataHome;
  }
}

TEST(Program, CheckPrintsEachFindingAndSetsNothingUp) {
  almanor::testing::TempFolder base;
  const std::filesystem::path data = base.path() / "data";
  const std::string dir = data.string();
  const ProgramRun missing = runProgram({"--check", "--data", dir});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.output, dir + ": the data folder does not exist\n");
  // A check only reports, so it must not create the folder it failed to find.
  EXPECT_FALSE(std::filesystem::exists(data));

  runScriptText("set_up.script", "expect rows VAR.DB 1\n", data);  // checked: no finding
  std::filesystem::remove(data / "EOW.DB");
  std::filesystem::remove(data / "CARD.DB");
  const ProgramRun found = runProgram({"--check", "--data", dir});
  EXPECT_EQ(found.exitCode, 1);
  // CARD.DB comes first although EOW.DB was removed first. The whole text is compared, so a change
  // in the order of the findings fails here too.
  EXPECT_EQ(found.output, "CARD.DB: the table is missing\nEOW.DB: the table is missing\n");
  EXPECT_FALSE(std::filesystem::exists(data / "EOW.DB"));

  const ProgramRun withScript = runProgram({"--check", "--data", dir, "--script", "x.script"});
  // Options that do not go together give 2, which keeps them apart from the 1 of a check with
  // findings.
  EXPECT_EQ(withScript.exitCode, 2);
  EXPECT_THAT(withScript.output, HasSubstr("give no script or form file with it"));
}

TEST(Program, RefusesADataFolderWhoseTablesDoNotFit) {
  almanor::testing::TempFolder data;
  std::ofstream(data.path() / "CHORE.DB") << "not a table";
  const ProgramRun run =
      runProgram({"--data", data.path().string(), "--script", "/nonexistent.script"});
  // The script does not exist either, and that alone would give 2, as in OptionsAndSettings. The 1
  // shows that the run ended at the tables, before the script was read.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.output, HasSubstr("cannot be set up"));
}

}  // namespace
