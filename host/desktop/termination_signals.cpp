/*
 * Carries a signal from its handler into Qt's event loop over a pipe. watch makes the pipe and
 * claims the global write end before the constructor installs the handlers. The handler writes one
 * byte, the notifier wakes, and drain empties the pipe and calls received_.
 */
#include "host/desktop/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace almanor::desktop {
namespace {

// The pipe's writing end as the signal handler sees it: a handler can reach
// nothing but what is global, so this one descriptor is (-1: none watching).
std::atomic<int> handlerWriteEnd{-1};

extern "C" void onTerminationSignal(int number) {
  // The handler may interrupt code that has yet to read errno after a failed call, and write can
  // change it.
  const int saved = errno;
  const int fd = handlerWriteEnd.load();
  if (fd >= 0) {
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written =
        write(fd, &byte, 1);  // a full pipe has one waiting already
  }
  errno = saved;
}

}  // namespace

Result<std::unique_ptr<TerminationSignals>> TerminationSignals::watch(
    std::function<void()> received) {
  int ends[2];
  // Non-blocking matters at both ends: the handler cannot hang on a full pipe, and drain's loop
  // ends when the pipe is empty.
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
    return fail(std::string("The termination signals cannot be watched: ") + std::strerror(errno));
  int none = -1;
  // Succeeds only while the slot holds -1; otherwise this call closes its own pipe and leaves the
  // running watch alone.
  if (!handlerWriteEnd.compare_exchange_strong(none, ends[1])) {
    close(ends[0]);
    close(ends[1]);
    return fail("The termination signals are watched already");
  }
  return std::unique_ptr<TerminationSignals>(
      new TerminationSignals(ends[0], ends[1], std::move(received)));
}

TerminationSignals::TerminationSignals(int readEnd, int writeEnd, std::function<void()> received)
    : readEnd_(readEnd),
      writeEnd_(writeEnd),
      received_(std::move(received)),
      notifier_(std::make_unique<QSocketNotifier>(readEnd, QSocketNotifier::Read)) {
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { drain(); });
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

TerminationSignals::~TerminationSignals() {
  // The order counts: the old handlers return first, then the descriptor is withdrawn, and only
  // then is it closed, as its number may be reused. The notifier goes before the end it listens
  // on.
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  handlerWriteEnd.store(-1);
  notifier_.reset();
  close(readEnd_);
  close(writeEnd_);
}

void TerminationSignals::drain() {
  unsigned char numbers[16];
  bool any = false;
  while (read(readEnd_, numbers, sizeof numbers) > 0) any = true;
  // Two signals that arrive before the loop gets here make one call, not two.
  if (any && received_) received_();
}

}  // namespace almanor::desktop
