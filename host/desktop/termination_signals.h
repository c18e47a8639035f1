#pragma once
// SIGTERM, SIGINT and SIGHUP turned into a call in Qt's event loop. The
// signal handler only writes the signal's number to a pipe; a
// QSocketNotifier on the pipe's other end makes the call. Nothing of Qt or
// of the engine runs in the handler.

#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <functional>
#include <memory>

#include "host/core/result.h"

namespace almanor::desktop {

class TerminationSignals {
 public:
  // Watches the signals until the object goes, then the handlers that were
  // there before are back. One watch at a time in a process.
  static Result<std::unique_ptr<TerminationSignals>> watch(std::function<void()> received);
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

 private:
  TerminationSignals(int readEnd, int writeEnd, std::function<void()> received);
  void drain();

  static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};
  int readEnd_;
  int writeEnd_;
  std::function<void()> received_;
  std::array<struct sigaction, kSignals.size()> previous_{};
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace almanor::desktop
