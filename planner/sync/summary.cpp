/*
 * Builds the status line from the counts of one sync, in a fixed order; `notes` plays no part in
 * it.
 */
#include "planner/sync/summary.h"

#include <string_view>

namespace almanor::sync {

std::string describe(const Summary& summary) {
  std::string text;
  const auto count = [&](int n, std::string_view what, std::string_view plural = {}) {
    if (n == 0) return;
    // An empty text means that nothing was counted yet, so the first count that is not 0 brings
    // the opening.
    text += text.empty() ? "Synced: " : ", ";
    text += std::to_string(n) + " ";
    // Without a plural the one wording serves all numbers.
    text += n == 1 || plural.empty() ? what : plural;
  };
  count(summary.sent, "sent");
  count(summary.received, "received");
  count(summary.removedHere, "removed here");
  count(summary.removedThere, "removed on the server");
  count(summary.conflicts, "conflict", "conflicts");
  count(summary.skipped, "skipped");
  return text.empty() ? "Synced: nothing changed" : text;
}

}  // namespace almanor::sync
