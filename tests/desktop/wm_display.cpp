/*
 * Runs Xvfb and openbox as child processes and questions the X server over xcb. The display's
 * constructor starts the server first; the number that Xvfb reports through a pipe becomes name_,
 * which goes into DISPLAY for openbox and to a probe that waits until a window manager has
 * announced itself. A step that fails leaves its reason in failure_ and the later ones are not
 * tried. A process id of -1 means that there is nothing to end. The probe reads its window lists
 * through windows(), and its mouse input ends in a round trip to the server.
 */
#include "wm_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace almanor::desktop::test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStartDeadline = std::chrono::seconds(10);
constexpr auto kPollStep = std::chrono::milliseconds(10);

// Ids of zero or less must not reach kill(), which would signal whole groups of processes. The
// wait reaps the child, and the reset to -1 makes a second call harmless.
void end(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

// A true result has also reaped the child, so its id must not be signalled or waited for
// afterwards.
bool exited(pid_t pid) {
  return waitpid(pid, nullptr, WNOHANG) == pid;
}

// Where PATH finds a program; empty when nowhere.
std::string programPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  // For "/usr/bin:/bin" the pieces are 0 to 8 and 9 to 13; start then becomes 14, past the length
  // of 13, and the loop ends.
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const std::string candidate = folders.substr(start, end - start) + "/" + name;
    // An empty piece of PATH is skipped, so it does not stand for the current directory.
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace

// The path and the argument array are built before the fork, because allocating memory in the
// child could deadlock on a lock that another thread held. The parent returns at once, with -1 if
// the fork failed; a failed exec shows only later, as exit status 127.
pid_t startProgram(const std::vector<std::string>& args, int keep, int as) {
  const std::string path = programPath(args.front());
  if (path.empty()) return -1;
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The child: only calls that are safe after a fork, then the program. It
  // ends with the test even when the test crashes.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // If the parent died before prctl took effect, no signal would come; a changed parent id reveals
  // that.
  if (getppid() != parent) _exit(127);
  const int null = open("/dev/null", O_RDWR);
  dup2(null, STDIN_FILENO);
  dup2(null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
  // The copy made by dup2 loses the close-on-exec flag and so survives execv. With keep equal to
  // as, dup2 would do nothing and the flag would stay.
  if (keep >= 0) dup2(keep, as);
  execv(path.c_str(), argv.data());
  // Reached only when execv fails; _exit skips the exit handlers and buffered output inherited
  // from the test.
  _exit(127);
}

int waitForExit(pid_t pid, int seconds) {
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) return -1;
    std::this_thread::sleep_for(kPollStep);
  }
  // A program ended by SIGTERM, signal 15, gives 143. After the timeout's -1 above, the child is
  // still running and not yet reaped.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

WindowManagerProbe::WindowManagerProbe(const std::string& display) {
  int screen = 0;
  xcb_connection_t* connection = xcb_connect(display.c_str(), &screen);
  // xcb_connect returns an object even on failure, and it has to be released too. connection_
  // stays null then, which is what connected() tests.
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return;
  }
  connection_ = connection;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  // Walks to the screen named in the display string; ":5" names none, so screen 0 and its root are
  // taken.
  for (int i = 0; i < screen && it.rem; ++i) xcb_screen_next(&it);
  root_ = it.data->root;
}

WindowManagerProbe::~WindowManagerProbe() {
  if (connection_) xcb_disconnect(connection_);
}

// Without a connection, a known property name or a reply the list is empty, so callers cannot tell
// these cases from a property that is not set.
std::vector<std::uint32_t> WindowManagerProbe::windows(const char* property,
                                                       std::optional<std::uint32_t> of) const {
  std::vector<std::uint32_t> found;
  if (!connection_) return found;
  const xcb_atom_t name = atom(property);
  if (name == XCB_ATOM_NONE) return found;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection_,
      xcb_get_property(connection_, 0, of.value_or(root_), name, XCB_ATOM_WINDOW, 0, 4096),
      nullptr);
  if (!reply) return found;
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
  // The length is in bytes and an id takes four, so 12 bytes are three windows.
  const int count = xcb_get_property_value_length(reply) / 4;
  found.assign(values, values + count);
  std::free(reply);
  return found;
}

// The 1 asks only for an atom that already exists; a name nobody has used yet gives XCB_ATOM_NONE
// instead of being created.
std::uint32_t WindowManagerProbe::atom(const char* name) const {
  const auto length = static_cast<std::uint16_t>(std::strlen(name));
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 1, length, name), nullptr);
  if (!reply) return XCB_ATOM_NONE;
  const xcb_atom_t found = reply->atom;
  std::free(reply);
  return found;
}

std::string WindowManagerProbe::activeTitle() const {
  const std::optional<std::uint32_t> active = activeWindow();
  if (!active) return {};
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection_,
      xcb_get_property(connection_, 0, *active, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 1024),
      nullptr);
  if (!reply) return {};
  // The value has no terminating zero, so the length must be passed along. The 1024 requested
  // counts four-byte units, at most 4096 bytes.
  std::string title(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
  std::free(reply);
  return title;
}

std::optional<std::uint32_t> WindowManagerProbe::activeWindow() const {
  const std::vector<std::uint32_t> active = windows("_NET_ACTIVE_WINDOW");
  // The property may be present and hold 0, which means no window.
  if (active.empty() || active.front() == 0) return std::nullopt;
  return active.front();
}

std::vector<std::uint32_t> WindowManagerProbe::stacking() const {
  return windows("_NET_CLIENT_LIST_STACKING");
}

std::optional<std::uint32_t> WindowManagerProbe::transientFor(std::uint32_t window) const {
  const std::vector<std::uint32_t> over = windows("WM_TRANSIENT_FOR", window);
  if (over.empty() || over.front() == 0) return std::nullopt;
  return over.front();
}

bool WindowManagerProbe::managed() const {
  return !windows("_NET_SUPPORTING_WM_CHECK").empty();
}

bool WindowManagerProbe::move(int x, int y) const {
  if (!connection_) return false;
  xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                      static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
  return roundTrip();
}

bool WindowManagerProbe::click(int x, int y) const {
  if (!connection_) return false;
  constexpr std::uint8_t kLeftButton = 1;
  // The motion comes first because the button events carry no position of their own: they act
  // where the pointer is.
  xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                      static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
  xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, kLeftButton, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                      0);
  xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, kLeftButton, XCB_CURRENT_TIME, XCB_NONE, 0,
                      0, 0);
  return roundTrip();
}

// The server handles a connection's requests in order, so a reply to this cheap question proves
// that the earlier input was processed. Waiting for it also flushes the requests; a broken
// connection gives no reply and false.
bool WindowManagerProbe::roundTrip() const {
  xcb_get_input_focus_reply_t* focus =
      xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
  const bool answered = focus != nullptr;
  std::free(focus);
  return answered;
}

WindowManagerDisplay::WindowManagerDisplay() {
  if (startServer()) startWindowManager();
}

WindowManagerDisplay::~WindowManagerDisplay() {
  // The window manager is a client of the server, so it is ended while its display still exists.
  end(windowManager_);
  end(server_);
}

bool WindowManagerDisplay::startServer() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    failure_ = "no pipe for Xvfb";
    return false;
  }
  // Xvfb writes the number of the display it found free to this descriptor.
  const int handed = ends[1] == 3 ? 4 : 3;
  // If the pipe's write end is already 3, it is handed over as 4, since copying it onto itself
  // would keep close-on-exec and Xvfb would lose it.
  server_ = startProgram({"Xvfb", "-displayfd", std::to_string(handed), "-screen", "0",
                          "1600x1000x24", "-nolisten", "tcp", "-noreset"},
                         ends[1], handed);
  // With the test's own copy closed, Xvfb holds the only write end, and its exit shows up as end
  // of file in the loop below.
  close(ends[1]);
  if (server_ < 0) {
    close(ends[0]);
    failure_ = "Xvfb cannot be started (the package xvfb is missing)";
    return false;
  }
  std::string number;
  const auto deadline = Clock::now() + kStartDeadline;
  // The number may arrive in pieces; only the newline shows that it is complete. Each poll waits
  // at most 100 ms, so the deadline is checked regularly.
  while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
    pollfd wait{ends[0], POLLIN, 0};
    if (poll(&wait, 1, 100) <= 0) continue;
    char buffer[16];
    const ssize_t got = read(ends[0], buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, static_cast<std::size_t>(got));
  }
  close(ends[0]);
  if (number.find('\n') == std::string::npos) {
    failure_ = "Xvfb did not start a display";
    end(server_);
    return false;
  }
  // "99\n" becomes ":99".
  name_ = ":" + number.substr(0, number.find('\n'));
  return true;
}

bool WindowManagerDisplay::startWindowManager() {
  // Must precede the start of openbox, which inherits this environment.
  setenv("DISPLAY", name_.c_str(), 1);
  windowManager_ = startProgram({"openbox", "--sm-disable"});
  if (windowManager_ < 0) {
    failure_ = "openbox cannot be started (the package openbox is missing)";
    return false;
  }
  WindowManagerProbe probe(name_);
  const auto deadline = Clock::now() + kStartDeadline;
  while (probe.connected() && !probe.managed()) {
    // exited() has already reaped the process, so the id is dropped before end() could signal it.
    if (exited(windowManager_)) windowManager_ = -1;
    if (windowManager_ < 0 || Clock::now() > deadline) {
      end(windowManager_);
      failure_ = "openbox did not take the display " + name_;
      return false;
    }
    std::this_thread::sleep_for(kPollStep);
  }
  // A probe that never connected skips the loop; openbox is then left to the destructor.
  if (!probe.connected()) failure_ = "the display " + name_ + " cannot be reached";
  return failure_.empty();
}

}  // namespace almanor::desktop::test
