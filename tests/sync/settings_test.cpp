#include <gtest/gtest.h>

#include <string>

#include "planner/sync/settings.h"
#include "planner/sync/sync_state.h"
#include "tests/support/records.h"
#include "tests/sync/sync_folders.h"

namespace almanor::testing {
namespace {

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

  const sync::ServerSettings work{.server = "https://dav.example.org/", .user = "ann.b"};
  ASSERT_TRUE(sync::saveSettings(space, work));
  EXPECT_EQ(sync::readSettings(space)->value_or(sync::ServerSettings{}), work);
  EXPECT_EQ(knownItems(space), 0u);
  EXPECT_TRUE(sync::syncToken(space, sync::Kind::Cards)->empty());

  ASSERT_TRUE(sync::forgetSettings(space));
  EXPECT_FALSE(*sync::readSettings(space));
  EXPECT_EQ(fieldValues(space, "CARD.DB", "Alias"), std::vector<std::string>{"Adams"});
}

TEST(SyncSettings, ATokenTooLongToKeepMeansAWholeListingNextTime) {
  ScenarioFolder folder;
  table::TableSpace& space = folder.space();
  ASSERT_TRUE(sync::saveSyncToken(space, sync::Kind::Calendar, std::string(300, 't')));
  EXPECT_EQ(*sync::syncToken(space, sync::Kind::Calendar), "");
  EXPECT_FALSE(sync::saveSettings(space, {.server = std::string(300, 'h'), .user = "ann"}));
}

}  // namespace
}  // namespace almanor::testing
