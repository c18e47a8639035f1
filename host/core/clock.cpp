/*
 * Supplies today's date, from the ALMANOR_TODAY environment variable when it holds a usable date
 * and otherwise from the machine's local time. The setting is read afresh on each call, and
 * today() asks for it first.
 */
#include "host/core/clock.h"

#include <cstdlib>
#include <ctime>

#include "host/core/date_text.h"

namespace almanor {

std::optional<Result<Date>> SystemClock::fixedToday() {
  const char* fixed = std::getenv("ALMANOR_TODAY");
  if (fixed == nullptr || *fixed == '\0') return std::nullopt;
  const std::string_view text(fixed);
  // Only the ISO form: the setting must not depend on a date window.
  const bool iso = text.size() == 10 && text[4] == '-' && text[7] == '-';
  // When the text starts with a four-digit year, dateVal does not look at its second argument, so
  // Date() only fills the place.
  Result<Date> day = iso ? dateVal(text, Date()) : Result<Date>(fail(""));
  if (!day) {
    return Result<Date>(
        fail("ALMANOR_TODAY is not a date of the form YYYY-MM-DD: " + std::string(text)));
  }
  return day;
}

Date SystemClock::today() const {
  // A malformed setting falls through to the system date here; the error itself is seen by callers
  // of fixedToday().
  if (auto fixed = fixedToday(); fixed && fixed->ok()) return fixed->value();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date::fromYmd(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                       static_cast<unsigned>(local.tm_mday))
      .value_or(Date());
}

}  // namespace almanor
