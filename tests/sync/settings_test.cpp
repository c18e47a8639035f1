/*
 * Checks when saving server settings keeps or drops what earlier syncs left in a data folder. The
 * tests save settings, run a sync through the fake server so that item states and a token exist,
 * save settings again, and then look at what remains. An equal server and user keep that state, a
 * different user clears it, and the records themselves survive either way. Addresses are compared
 * in a normal form, which is tested on its own first. The last test covers values too long to be
 * stored.
 */
#include "planner/sync/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "planner/sync/sync_state.h"
#include "tests/support/records.h"
#include "tests/sync/sync_folders.h"

namespace almanor::testing {
namespace {

// Counts the item states of both kinds by walking them, since an item is filed under either
// Calendar or Cards. The empty Status returned by the callback reports success for that item.
std::size_t knownItems(table::TableSpace& space) {
  auto state = sync::SyncState::open(space);
  EXPECT_TRUE(state) << state.error().message;
  std::size_t count = 0;
  for (const sync::Kind kind : {sync::Kind::Calendar, sync::Kind::Cards}) {
    Status walked = state->forEach(kind, [&](const sync::ItemState&) {
      ++count;
      return Status();
    });
    EXPECT_TRUE(walked) << walked.error().message;
  }
  return count;
}

// Another server (or user) starts over: the old one's items and tokens mean
// nothing there. The records stay.
TEST(SyncSettings, AnotherServerForgetsWhatTheSyncKnew) {
  ScenarioFolder folder;
  table::TableSpace& space = folder.space();
  // Two layers: the Result tells whether reading worked, the optional inside it whether settings
  // were saved. A fresh folder reads successfully and holds none.
  auto none = sync::readSettings(space);
  ASSERT_TRUE(none) << none.error().message;
  EXPECT_FALSE(*none);

  const sync::ServerSettings home{.server = "https://dav.example.org/", .user = "ann"};
  ASSERT_TRUE(sync::saveSettings(space, home));
  FakeServer server;
  addRecord(space, "CARD.DB", {{"Alias", Value::alpha("Adams")}});
  syncOnce(space, server);
  EXPECT_EQ(knownItems(space), 1u);
  EXPECT_FALSE(sync::syncToken(space, sync::Kind::Cards)->empty());

  ASSERT_TRUE(sync::saveSettings(space, home));  // the same: nothing forgotten
  EXPECT_EQ(knownItems(space), 1u);

  // Only the user differs from `home`; that alone makes it another account, so states and token
  // go.
  const sync::ServerSettings work{.server = "https://dav.example.org/", .user = "ann.b"};
  ASSERT_TRUE(sync::saveSettings(space, work));
  EXPECT_EQ(sync::readSettings(space)->value_or(sync::ServerSettings{}), work);
  EXPECT_EQ(knownItems(space), 0u);
  EXPECT_TRUE(sync::syncToken(space, sync::Kind::Cards)->empty());

  ASSERT_TRUE(sync::forgetSettings(space));
  EXPECT_FALSE(*sync::readSettings(space));
  // The card outlives both the change of user and the forgetting of the settings.
  EXPECT_EQ(fieldValues(space, "CARD.DB", "Alias"), std::vector<std::string>{"Adams"});
}

// Spellings of one address are one server: the state is kept.
TEST(SyncSettings, SpellingsOfOneAddressAreOneServer) {
  struct Case {
    std::string_view given, kept;
  };
  // Scheme and host become lower case, an empty path becomes "/", and a port goes only when it is
  // the scheme's default: ":80" is dropped from http, while ":8443" stays on https. Path and query
  // keep their case, as "/Ann/Cal/" and "x=Y" show.
  const Case cases[] = {
      {"http://localhost:5232", "http://localhost:5232/"},
      {"HTTP://LocalHost:5232/", "http://localhost:5232/"},
      {"https://DAV.example.org:443", "https://dav.example.org/"},
      {"http://127.0.0.1:80/Ann/Cal/", "http://127.0.0.1/Ann/Cal/"},
      {"https://dav.example.org:8443/dav?x=Y", "https://dav.example.org:8443/dav?x=Y"},
      {"http://[::1]:5232", "http://[::1]:5232/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(sync::normalServerUrl(c.given), c.kept);
  }

  ScenarioFolder folder;
  table::TableSpace& space = folder.space();
  ASSERT_TRUE(sync::saveSettings(space, {.server = "http://localhost:5232", .user = "ann"}));
  FakeServer server;
  addRecord(space, "CARD.DB", {{"Alias", Value::alpha("Adams")}});
  syncOnce(space, server);
  ASSERT_TRUE(sync::saveSettings(space, {.server = "http://LOCALHOST:5232/", .user = "ann"}));
  EXPECT_EQ(knownItems(space), 1u);
  EXPECT_FALSE(sync::syncToken(space, sync::Kind::Cards)->empty());
  EXPECT_EQ((*sync::readSettings(space))->server, "http://localhost:5232/");
}

TEST(SyncSettings, ATokenTooLongToKeepMeansAWholeListingNextTime) {
  ScenarioFolder folder;
  table::TableSpace& space = folder.space();
  // Saving succeeds although 300 characters do not fit: the token reads back as empty.
  ASSERT_TRUE(sync::saveSyncToken(space, sync::Kind::Calendar, std::string(300, 't')));
  EXPECT_EQ(*sync::syncToken(space, sync::Kind::Calendar), "");
  // An address that does not fit is refused with an error, unlike the token, which is given up
  // quietly.
  EXPECT_FALSE(sync::saveSettings(space, {.server = std::string(300, 'h'), .user = "ann"}));
}

}  // namespace
}  // namespace almanor::testing
