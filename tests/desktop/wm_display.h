#pragma once
// A private X display with a window manager for the desktop tests: Xvfb on
// a display number of its own (Xvfb picks a free one), Openbox on it, and a
// probe that reads what the window manager says is active and on top.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace almanor::desktop::test {

// Reads the window manager's root properties through a connection of its
// own, and clicks as the user's mouse does (through the XTEST extension).
class WindowManagerProbe {
 public:
  explicit WindowManagerProbe(const std::string& display);
  ~WindowManagerProbe();
  WindowManagerProbe(const WindowManagerProbe&) = delete;
  WindowManagerProbe& operator=(const WindowManagerProbe&) = delete;

  bool connected() const { return connection_ != nullptr; }
  // _NET_ACTIVE_WINDOW; nothing while no window is active.
  std::optional<std::uint32_t> activeWindow() const;
  // The title (_NET_WM_NAME) of the active window; empty when none.
  std::string activeTitle() const;
  // _NET_CLIENT_LIST_STACKING, bottom first.
  std::vector<std::uint32_t> stacking() const;
  // WM_TRANSIENT_FOR of a window: the window it stands over; nothing when
  // it names none.
  std::optional<std::uint32_t> transientFor(std::uint32_t window) const;
  // _NET_SUPPORTING_WM_CHECK is set: a window manager runs.
  bool managed() const;
  // Moves the pointer to (x, y) of the screen; true once the server has
  // taken it.
  bool move(int x, int y) const;
  // Presses and releases the left button at (x, y) of the screen; true once
  // the server has taken both.
  bool click(int x, int y) const;

 private:
  std::vector<std::uint32_t> windows(const char* property,
                                     std::optional<std::uint32_t> of = std::nullopt) const;
  std::uint32_t atom(const char* name) const;
  // A round trip: the server has handled what came before it.
  bool roundTrip() const;

  xcb_connection_t* connection_ = nullptr;
  std::uint32_t root_ = 0;
};

// Starts a program found on PATH with its output dropped (the descriptor
// `keep`, if any, handed to it as `as`); it is killed when the test process
// ends, however it ends. -1 when there is no such program.
pid_t startProgram(const std::vector<std::string>& args, int keep = -1, int as = -1);
// Waits for a started program to end: its exit status (128 + the signal's
// number when a signal ended it), or -1 when it did not end within `seconds`.
int waitForExit(pid_t pid, int seconds);

// Xvfb and Openbox, started in the constructor and ended (by their process
// ids) in the destructor. When either cannot be started, `failure` says why.
class WindowManagerDisplay {
 public:
  WindowManagerDisplay();
  ~WindowManagerDisplay();
  WindowManagerDisplay(const WindowManagerDisplay&) = delete;
  WindowManagerDisplay& operator=(const WindowManagerDisplay&) = delete;

  const std::string& failure() const { return failure_; }
  const std::string& name() const { return name_; }  // ":N"

 private:
  bool startServer();
  bool startWindowManager();

  pid_t server_ = -1;
  pid_t windowManager_ = -1;
  std::string name_;
  std::string failure_;
};

}  // namespace almanor::desktop::test
