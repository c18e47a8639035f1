// A server that lies, repeats itself or holds what no planner wrote, and
// users who remake what they removed: the sync stores what it can, never
// loses a record of this folder and settles on the second run.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planner/sync/settings.h"
#include "tests/support/records.h"
#include "tests/sync/sync_folders.h"

namespace almanor::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr std::string_view kDiary = "DIARY.DB";
constexpr std::string_view kCards = "CARD.DB";
constexpr std::string_view kCalendarPath = "/calendars/ann/planner/";

std::string event(std::string_view uid, std::string_view name) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VEVENT\r\nUID:" +
         std::string(uid) +
         "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20260107\r\nSUMMARY:" +
         std::string(name) + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

std::string href(std::string_view name) {
  return std::string(kCalendarPath) + std::string(name);
}

std::string appointment(table::TableSpace& space, std::string_view name) {
  return addRecord(
      space, kDiary,
      {{"Date", Value::date(isoDate("2026-01-07"))}, {"Name", Value::alpha(std::string(name))}});
}

// The server holds an item for a UID this folder made and never sent: its
// record is not overwritten unseen; differing contents keep both.
TEST(HostileServer, AnItemForAUidNeverSyncedKeepsTheLocalRecord) {
  struct Case {
    std::string_view server;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"Dentist", {"Dentist"}},
      {"Dentist, theirs", {"Dentist (conflict)", "Dentist, theirs"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    ScenarioFolder folder;
    FakeServer server;
    const std::string uid = appointment(folder.space(), "Dentist");
    server.calendar.store(href("theirs.ics"), event(uid, c.server));
    syncOnce(folder.space(), server);
    syncOnce(folder.space(), server);
    EXPECT_EQ(fieldValues(folder.space(), kDiary, "Name"), c.names);
    EXPECT_EQ(server.calendar.items().size(), c.names.size());
  }
}

// Two items of the server give one UID: the first holds the record, the
// other is skipped and named, and later runs neither swap them nor copy.
TEST(HostileServer, TwoItemsWithOneUidSettle) {
  ScenarioFolder folder;
  FakeServer server;
  server.calendar.store(href("a.ics"), event("twice", "First"));
  server.calendar.store(href("b.ics"), event("twice", "Second"));
  for (int run = 0; run < 3; ++run) {
    server.calendar.forgetTokens();
    auto synced = trySync(folder.space(), server);
    ASSERT_TRUE(synced) << synced.error().message;
    expectSound(folder.space());
    EXPECT_EQ(synced->conflicts, 0);
    EXPECT_EQ(synced->sent, 0);
    ASSERT_EQ(synced->notes.size(), 1u);
    EXPECT_THAT(synced->notes.front(), HasSubstr(href("b.ics")));
    EXPECT_THAT(fieldValues(folder.space(), kDiary, "Name"), ElementsAre("First"));
  }
  EXPECT_EQ(server.calendar.items().size(), 2u);
}

// Another program rewrites an item without changing it, as a server that
// gives a new ETag on every listing: nothing is copied or sent.
TEST(HostileServer, ANewEtagForTheSameBodyChangesNothing) {
  ScenarioFolder folder;
  FakeServer server;
  appointment(folder.space(), "Dentist");
  syncOnce(folder.space(), server);
  const int writes = server.writes();
  for (int run = 0; run < 3; ++run) {
    const auto& [at, item] = *server.calendar.items().begin();
    server.calendar.store(std::string(at), std::string(item.body));
    const sync::Summary again = syncOnce(folder.space(), server);
    EXPECT_EQ(again.conflicts, 0);
    EXPECT_EQ(again.sent, 0);
  }
  EXPECT_EQ(server.writes(), writes);
  EXPECT_THAT(fieldValues(folder.space(), kDiary, "Name"), ElementsAre("Dentist"));
}

// Bodies no reader takes, an href too long to keep and an item of many
// events (each record of which would be sent back as the whole item) are
// skipped and named; the run goes on.
TEST(HostileServer, UnreadableItemsAreSkippedAndNamed) {
  const std::string many = [] {
    std::string body = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n";
    for (int i = 0; i < 10000; ++i) {
      body += "BEGIN:VEVENT\r\nUID:many-" + std::to_string(i) +
              "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20260107\r\nSUMMARY:Many\r\n"
              "END:VEVENT\r\n";
    }
    return body + "END:VCALENDAR\r\n";
  }();
  const std::string endless =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VEVENT\r\nUID:endless\r\n"
      "DTSTAMP:20260101T000000Z\r\nDTSTART:20000101T000000Z\r\nRRULE:FREQ=SECONDLY\r\n"
      "SUMMARY:Endless\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
  ScenarioFolder folder;
  FakeServer server;
  server.calendar.store(href("text.ics"), "Dear user, this is not a calendar.");
  server.calendar.store(href("empty.ics"), "");
  server.calendar.store(href("many.ics"), many);
  server.calendar.store(href("endless.ics"), endless);
  server.calendar.store(href(std::string(300, 'x') + ".ics"), event("long", "Long"));
  server.calendar.store(href("good.ics"), event("good", "Good"));
  auto run = trySync(folder.space(), server);
  ASSERT_TRUE(run) << run.error().message;
  expectSound(folder.space());
  EXPECT_THAT(fieldValues(folder.space(), kDiary, "Name"), ElementsAre("Good"));
  EXPECT_EQ(run->skipped, 5) << ::testing::PrintToString(run->notes);
  EXPECT_THAT(run->notes,
              Contains(HasSubstr("many.ics holds 10000 entries where an item holds one")));

  // A known item read back empty takes nothing along.
  const std::string good = href("good.ics");
  server.calendar.store(good, "");
  run = trySync(folder.space(), server);
  ASSERT_TRUE(run) << run.error().message;
  EXPECT_EQ(run->removedHere, 0);
  EXPECT_THAT(run->notes, Contains(HasSubstr("good.ics is empty")));
  EXPECT_THAT(fieldValues(folder.space(), kDiary, "Name"), ElementsAre("Good"));
}

// A removal reported for an href this folder never had, and a token that
// changes on every run, change nothing.
TEST(HostileServer, RemovalsOfUnknownItemsChangeNothing) {
  ScenarioFolder folder;
  FakeServer server;
  appointment(folder.space(), "Dentist");
  syncOnce(folder.space(), server);
  server.calendar.store(href("stranger.ics"), event("stranger", "Stranger"));
  server.calendar.erase(href("stranger.ics"));
  server.calendar.erase(href("never.ics"));
  EXPECT_EQ(sync::describe(syncOnce(folder.space(), server)), "Synced: nothing changed");
  EXPECT_THAT(fieldValues(folder.space(), kDiary, "Name"), ElementsAre("Dentist"));
}

// Pointed at another, empty collection (the address changed), the folder
// keeps every record: a new server starts over, and what it lacks is sent.
TEST(HostileServer, AnEmptyCollectionAtANewAddressRemovesNothing) {
  ScenarioFolder folder;
  table::TableSpace& space = folder.space();
  ASSERT_TRUE(sync::saveSettings(space, {.server = "https://dav.example.org/", .user = "ann"}));
  FakeServer server;
  appointment(space, "Dentist");
  addRecord(space, kCards, {{"Alias", Value::alpha("Adams")}});
  syncOnce(space, server);

  ASSERT_TRUE(sync::saveSettings(space, {.server = "https://other.example.org/", .user = "ann"}));
  FakeServer empty;
  const sync::Summary moved = syncOnce(space, empty);
  EXPECT_EQ(moved.removedHere, 0);
  EXPECT_EQ(moved.sent, 2);
  EXPECT_THAT(fieldValues(space, kDiary, "Name"), ElementsAre("Dentist"));
  EXPECT_THAT(fieldValues(space, kCards, "Alias"), ElementsAre("Adams"));
}

// At the same address, a collection that holds none of the items synced
// before (the old one removed and a new one made, or emptied behind a
// lost token) removes nothing here: the records are sent to it. Once it
// holds some, a whole listing's missing items are removals again.
TEST(HostileServer, ACollectionHoldingNoneOfTheSyncedItemsRemovesNothing) {
  ScenarioFolder folder;
  table::TableSpace& space = folder.space();
  FakeServer server;
  appointment(space, "Dentist");
  appointment(space, "Standup");
  addRecord(space, kCards, {{"Alias", Value::alpha("Adams")}});
  syncOnce(space, server);
  for (FakeCollection* collection : {&server.calendar, &server.cards}) {
    while (!collection->items().empty()) collection->erase(collection->items().begin()->first);
    collection->forgetTokens();
  }
  auto emptied = trySync(space, server);
  ASSERT_TRUE(emptied) << emptied.error().message;
  expectSound(space);
  EXPECT_EQ(emptied->removedHere, 0);
  EXPECT_EQ(emptied->sent, 3);
  EXPECT_EQ(emptied->notes.size(), 2u);
  EXPECT_THAT(fieldValues(space, kDiary, "Name"), ElementsAre("Dentist", "Standup"));
  EXPECT_EQ(server.calendar.items().size(), 2u);

  server.calendar.erase(server.calendar.items().begin()->first);
  server.calendar.forgetTokens();
  EXPECT_EQ(syncOnce(space, server).removedHere, 1);
}

// A card removed and another made with its alias: the other folder takes
// the new card in place of the old in one run.
TEST(UserSide, ACardRemadeUnderItsAliasReplacesTheOldOneInOneRun) {
  ScenarioFolder here, there;
  FakeServer server;
  const std::string old = addRecord(here.space(), kCards, {{"Alias", Value::alpha("Adams")}});
  syncOnce(here.space(), server);
  syncOnce(there.space(), server);
  removeRecord(here.space(), kCards, old);
  const std::string remade =
      addRecord(here.space(), kCards,
                {{"Alias", Value::alpha("Adams")}, {"Phone", Value::alpha("555-0101")}});
  syncOnce(here.space(), server);
  syncOnce(there.space(), server);
  EXPECT_EQ(fieldValues(there.space(), kCards, "UID"), std::vector<std::string>{remade});
  EXPECT_EQ(contents(here.space()), contents(there.space()));
}

// One real conflict makes one copy, however many runs follow; a name too
// long for the mark is cut so that the mark fits.
TEST(HostileServer, OneConflictMakesOneCopyOverManyRuns) {
  const std::string longName(55, 'n');
  ScenarioFolder folder;
  FakeServer server;
  const std::string uid = appointment(folder.space(), longName);
  syncOnce(folder.space(), server);
  editRecord(folder.space(), kDiary, uid, {{"Name", Value::alpha(std::string(54, 'm'))}});
  const auto& [at, item] = *server.calendar.items().begin();
  server.calendar.store(std::string(at), event(uid, "Theirs"));
  for (int run = 0; run < 3; ++run) {
    server.calendar.forgetTokens();
    syncOnce(folder.space(), server);
  }
  const std::vector<std::string> names = fieldValues(folder.space(), kDiary, "Name");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "Theirs");
  EXPECT_EQ(names[1], std::string(44, 'm') + " (conflict)");
  EXPECT_EQ(server.calendar.items().size(), 2u);
}

}  // namespace
}  // namespace almanor::testing
