#pragma once
// Where "today" comes from. Injected wherever today's date matters.

#include <optional>

#include "host/core/date.h"
#include "host/core/result.h"

namespace almanor {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Date today() const = 0;
};

// The system clock's local date, unless ALMANOR_TODAY=YYYY-MM-DD fixes it
// (for tests and demos only).
class SystemClock final : public Clock {
 public:
  Date today() const override;
  // The ALMANOR_TODAY setting: nothing when unset, an error when malformed.
  static std::optional<Result<Date>> fixedToday();
};

class FixedClock final : public Clock {
 public:
  explicit FixedClock(Date day) : day_(day) {}
  Date today() const override { return day_; }
  void set(Date day) { day_ = day; }

 private:
  Date day_;
};

}  // namespace almanor
