/*
 * Words the time limit for the message of a stopped report.
 */
#include "host/report/deadline.h"

namespace almanor::report {

std::string Deadline::message() const {
  const auto ms = limit_.count();
  // Whole seconds are given as seconds, other limits in milliseconds: 30000 becomes "30 seconds",
  // 1500 "1500 milliseconds", 1000 "1 second".
  const auto count = ms % 1000 == 0 ? ms / 1000 : ms;
  const std::string span = std::to_string(count) + (ms % 1000 == 0 ? " second" : " millisecond") +
                           (count == 1 ? "" : "s");
  return "the report took longer than " + span + " to lay out and was stopped";
}

}  // namespace almanor::report
