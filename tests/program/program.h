#pragma once
// The almanor program run as a user starts it, on the offscreen platform,
// for the tests of the program itself.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/temp_folder.h"

namespace almanor::testing {

inline std::string contentOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Settings given to the program besides the usual ones.
using Environment = std::vector<std::pair<std::string, std::string>>;

// The program started with `args` on the offscreen platform, with the
// runtime folder `runtime` (where a planner keeps its socket) and the
// settings of `env`, its output (stdout and stderr) going to a file and its
// standard input read from `input` when given; killed when the object goes.
class Program {
 public:
  Program(const std::vector<std::string>& args, const std::filesystem::path& runtime,
          const Environment& env = {}, const std::filesystem::path& input = {}) {
    pid_ = fork();
    if (pid_ != 0) return;
    const int out = ::open(output_.path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    if (!input.empty()) dup2(::open(input.c_str(), O_RDONLY), STDIN_FILENO);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("ALMANOR_TODAY", "1994-08-16", 1);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(ALMANOR_PROGRAM)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(ALMANOR_PROGRAM, argv.data());
    _exit(127);
  }
  ~Program() {
    if (!exited_) kill(SIGKILL);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  pid_t pid() const { return pid_; }
  // The exit status once it has ended within `limit`; -1 when it had not
  // (it is killed then) or ended by a signal.
  int wait(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    for (auto end = std::chrono::steady_clock::now() + limit; !exited_;) {
      if (waitpid(pid_, &status_, WNOHANG) == pid_)
        exited_ = true;
      else if (std::chrono::steady_clock::now() > end)
        kill(SIGKILL);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }
  bool running() {
    if (!exited_ && waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
    return !exited_;
  }
  void kill(int signal) {
    ::kill(pid_, signal);
    waitpid(pid_, &status_, 0);
    exited_ = true;
  }
  std::string output() const { return contentOf(output_.path()); }

 private:
  class OutputFile {
   public:
    const std::filesystem::path& path() const { return path_; }

   private:
    TempFolder dir_;
    std::filesystem::path path_ = dir_.path() / "output";
  };
  OutputFile output_;
  pid_t pid_ = -1;
  int status_ = 0;
  bool exited_ = false;
};

}  // namespace almanor::testing
