#pragma once
// How long a report may take to lay out. A layout or a table that would keep
// the window waiting for ever stops with a message once its time is up.

#include <chrono>
#include <optional>
#include <string>

namespace almanor::report {

class Deadline {
 public:
  using Clock = std::chrono::steady_clock;

  // Time runs out `limit` from now.
  explicit Deadline(std::chrono::milliseconds limit) : limit_(limit), end_(Clock::now() + limit) {}
  // Time never runs out.
  Deadline() = default;

  bool passed() const { return end_ && Clock::now() >= *end_; }
  // "the report took longer than 30 seconds to lay out and was stopped"
  std::string message() const;

 private:
  std::chrono::milliseconds limit_{0};
  std::optional<Clock::time_point> end_;
};

}  // namespace almanor::report
