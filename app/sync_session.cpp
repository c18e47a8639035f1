/*
 * Finds the calendar and address book on the server, keeps the server and user name in the tables,
 * then syncs both. Each step needs the one before; a failure ends the attempt there, with its
 * error as the summary.
 */
#include "app/sync_session.h"

#include <string_view>

#include "host/dav/discovery.h"
#include "planner/sync/settings.h"
#include "planner/sync/sync.h"

namespace almanor::app {
namespace {

// The one text the WebDAV client gives a refused login.
constexpr std::string_view kRefused = "refused the user name or password";

bool refusedLogin(const Error& error) {
  return error.message.find(kRefused) != std::string::npos;
}

}  // namespace

SyncAttempt syncWithServer(table::TableSpace& tables, const SyncAccount& account,
                           const std::string& password, Date today) {
  auto found = dav::discover({.url = account.url, .user = account.user, .password = password});
  if (!found) {
    return {.refused = refusedLogin(found.error()), .summary = found.error(), .notes = {}};
  }
  // Discovery has logged in, so each return from here on reports loggedIn, even when a later step
  // fails.
  SyncAttempt attempt{.loggedIn = true, .summary = std::string(), .notes = {}};
  if (Status kept = sync::saveSettings(tables, {.server = account.url, .user = account.user});
      !kept) {
    attempt.summary = kept.error();
    return attempt;
  }
  auto summary = sync::run(tables, *found->calendar, *found->cards, today);
  if (!summary) {
    // A refusal can still come here, leaving both loggedIn and refused true.
    attempt.refused = refusedLogin(summary.error());
    attempt.summary = summary.error();
    return attempt;
  }
  attempt.summary = sync::describe(*summary);
  attempt.notes = std::move(summary->notes);
  return attempt;
}

}  // namespace almanor::app
