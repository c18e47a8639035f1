#pragma once
// A child process that reports numbers through a pipe while it works,
// killed with kill -9 after a random while: what it reported up to then.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <set>

namespace almanor::testing {

struct KilledChild {
  std::set<int> reported;
  bool killed = false;  // false: it ended by itself
  int exitStatus = 0;
};

// Runs `work` in a child, which writes each number to the pipe it is given
// and never returns; reads what it reports for `shortest` to `longest`
// milliseconds, then kills it.
inline KilledChild runUntilKilled(std::mt19937& random, int shortest, int longest,
                                  const std::function<void(int out)>& work) {
  KilledChild result;
  int fds[2];
  if (pipe(fds) != 0) return result;
  const pid_t child = fork();
  if (child < 0) return result;
  if (child == 0) {
    close(fds[0]);
    work(fds[1]);
    _exit(1);
  }
  close(fds[1]);
  const auto deadline =
      std::chrono::steady_clock::now() +
      std::chrono::milliseconds(std::uniform_int_distribution<int>(shortest, longest)(random));
  int n = 0;
  while (std::chrono::steady_clock::now() < deadline && read(fds[0], &n, sizeof n) == sizeof n) {
    result.reported.insert(n);
  }
  kill(child, SIGKILL);
  while (read(fds[0], &n, sizeof n) == sizeof n)
    result.reported.insert(n);  // in the pipe before the kill
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.killed = WIFSIGNALED(status);
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
  return result;
}

}  // namespace almanor::testing
