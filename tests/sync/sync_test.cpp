#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planner/sync/summary.h"
#include "tests/support/records.h"
#include "tests/sync/sync_folders.h"

namespace almanor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr std::string_view kDiary = "DIARY.DB";
constexpr std::string_view kChore = "CHORE.DB";
constexpr std::string_view kCards = "CARD.DB";

Value day(std::string_view iso) {
  return Value::date(isoDate(iso));
}

// Two data folders, "here" and "there", that sync through one server.
class SyncTest : public ::testing::Test {
 protected:
  table::TableSpace& here() { return here_.space(); }
  table::TableSpace& there() { return there_.space(); }

  std::string addAppointment(table::TableSpace& space, std::string_view date,
                             std::string_view name) {
    return addRecord(space, kDiary,
                     {{"Date", day(date)}, {"Name", Value::alpha(std::string(name))}});
  }

  // Both folders synced until each holds what the other does.
  void syncBoth() {
    syncOnce(here(), server);
    syncOnce(there(), server);
    syncOnce(here(), server);
    EXPECT_EQ(contents(here()), contents(there()));
  }

  FakeServer server;

 private:
  ScenarioFolder here_;
  ScenarioFolder there_;
};

TEST_F(SyncTest, RecordsReachTheOtherFolderWithTheirFieldsAndASecondSyncDoesNothing) {
  addRecord(here(), kDiary,
            {{"Date", day("2026-01-07")},
             {"Name", Value::alpha("Dentist")},
             {"Rank", Value::alpha("2")},
             {"Created", day("2025-12-20")},
             {"Desc", Value::memo("<p>Bring the <b>card</b></p>")},
             {"Notes", Value::memo("Second floor")}});
  addRecord(here(), kChore,
            {{"Name", Value::alpha("File the taxes")},
             {"Rank", Value::alpha("1")},
             {"Started", day("2026-01-02")},
             {"Created", day("2026-01-01")}});
  addRecord(here(), kChore,
            {{"Name", Value::alpha("Call the bank")},
             {"Rank", Value::alpha("___ ")},
             {"Finished", day("2026-01-03")}});
  addRecord(here(), kCards,
            {{"Alias", Value::alpha("Adams")},
             {"Last", Value::alpha("Adams")},
             {"First", Value::alpha("Ann")},
             {"Firm", Value::alpha("Adams & Co")},
             {"Phone", Value::alpha("(555) 123-4567")},
             {"Ext", Value::alpha("12")},
             {"Address1", Value::alpha("1 Main St")},
             {"City", Value::alpha("Springfield")},
             {"State", Value::alpha("IL")},
             {"Zip", Value::alpha("62701")},
             {"Notes", Value::memo("Met at the fair")}});

  const sync::Summary first = syncOnce(here(), server);
  EXPECT_EQ(first.sent, 4);
  EXPECT_EQ(server.calendar.items().size(), 3u);
  EXPECT_EQ(server.cards.items().size(), 1u);
  const sync::Summary arrived = syncOnce(there(), server);
  EXPECT_EQ(arrived.received, 4);
  EXPECT_EQ(arrived.sent, 0);
  EXPECT_EQ(contents(there()), contents(here()));

  const int writes = server.writes();
  for (table::TableSpace* space : {&here(), &there()}) {
    EXPECT_EQ(sync::describe(syncOnce(*space, server)), "Synced: nothing changed");
  }
  EXPECT_EQ(server.writes(), writes);
}

TEST_F(SyncTest, ChangesAndRemovalsOfDifferentRecordsOnBothSidesMeet) {
  const std::string dentist = addAppointment(here(), "2026-01-07", "Dentist");
  const std::string standup = addAppointment(here(), "2026-01-08", "Standup");
  const std::string lunch = addAppointment(here(), "2026-01-09", "Lunch");
  const std::string card = addRecord(here(), kCards, {{"Alias", Value::alpha("Baker")}});
  syncBoth();

  // Each edit lies in the second of the sync before it: Modified does not tell.
  editRecord(here(), kDiary, dentist, {{"Name", Value::alpha("Dentist, moved")}});
  removeRecord(here(), kCards, card);
  editRecord(there(), kDiary, standup, {{"Date", day("2026-01-12")}});
  removeRecord(there(), kDiary, lunch);

  const sync::Summary mine = syncOnce(here(), server);
  EXPECT_EQ(mine.sent, 1);
  EXPECT_EQ(mine.removedThere, 1);
  const sync::Summary theirs = syncOnce(there(), server);
  EXPECT_EQ(sync::describe(theirs),
            "Synced: 1 sent, 1 received, 1 removed here, 1 removed on the server");
  syncOnce(here(), server);

  EXPECT_EQ(contents(here()), contents(there()));
  EXPECT_THAT(fieldValues(here(), kDiary, "Name"), ElementsAre("Dentist, moved", "Standup"));
  EXPECT_THAT(fieldValues(here(), kDiary, "Date"), ElementsAre("01/07/26", "01/12/26"));
  EXPECT_TRUE(fieldValues(there(), kCards, "Alias").empty());
  EXPECT_EQ(server.calendar.items().size(), 2u);
  EXPECT_TRUE(server.cards.items().empty());
}

// The same record changed on both sides: the server's version (the first
// to arrive there) wins the record, the other is kept as a marked copy that
// both folders then hold; the same change on both sides is no conflict.
TEST_F(SyncTest, ARecordChangedOnBothSidesKeepsOneConflictCopy) {
  struct Case {
    std::string_view file;
    std::string_view field;
    std::string original, mine, theirs;
    std::vector<std::string> expected;  // the field's values once both synced
  };
  const Case cases[] = {
      {kDiary,
       "Name",
       "Dentist",
       "Dentist at 9",
       "Dentist at 10",
       {"Dentist at 10 (conflict)", "Dentist at 9"}},
      {kDiary, "Name", "Dentist", "Dentist at 9", "Dentist at 9", {"Dentist at 9"}},
      // An alias is the card's key: the mark is cut to fit and kept unique.
      {kCards,
       "Alias",
       "Bartholomew",
       "Bartholomew Jones",
       "Bartholomew Smith",
       {"Bartholom (conflict)", "Bartholomew Jones"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theirs);
    FakeServer fresh;
    ScenarioFolder mineFolder, theirFolder;
    table::TableSpace& mine = mineFolder.space();
    table::TableSpace& theirs = theirFolder.space();
    const tables::FieldValues original = {{c.field, Value::alpha(c.original)},
                                          {"Date", day("2026-01-07")}};
    const std::string uid = c.file == kCards
                                ? addRecord(mine, c.file, {{c.field, Value::alpha(c.original)}})
                                : addRecord(mine, c.file, original);
    syncOnce(mine, fresh);
    syncOnce(theirs, fresh);
    editRecord(mine, c.file, uid, {{c.field, Value::alpha(c.mine)}});
    editRecord(theirs, c.file, uid, {{c.field, Value::alpha(c.theirs)}});

    syncOnce(mine, fresh);
    const sync::Summary met = syncOnce(theirs, fresh);
    EXPECT_EQ(met.conflicts, c.expected.size() == 2 ? 1 : 0);
    syncOnce(mine, fresh);
    EXPECT_EQ(fieldValues(mine, c.file, c.field), c.expected);
    EXPECT_EQ(contents(mine), contents(theirs));
    EXPECT_EQ(fresh.calendar.items().size() + fresh.cards.items().size(), c.expected.size());
  }
}

TEST_F(SyncTest, AForgottenTokenListsEverythingWithoutDuplicates) {
  addAppointment(here(), "2026-01-07", "Dentist");
  addAppointment(here(), "2026-01-08", "Standup");
  addRecord(here(), kCards, {{"Alias", Value::alpha("Baker")}});
  syncBoth();
  // Another program removes an item while the tokens are forgotten: the
  // whole listing lacks it.
  server.calendar.erase(server.calendar.items().begin()->first);
  server.calendar.forgetTokens();
  server.cards.forgetTokens();

  const int writes = server.writes();
  const sync::Summary listed = syncOnce(there(), server);
  EXPECT_EQ(sync::describe(listed), "Synced: 1 removed here");
  EXPECT_EQ(server.writes(), writes);
  EXPECT_EQ(fieldValues(there(), kDiary, "Name").size(), 1u);
  EXPECT_EQ(fieldValues(there(), kCards, "Alias").size(), 1u);
}

// The server's removal takes a record only when it did not change here; a
// changed one goes to the server again as new. A record removed here that
// changed on the server comes back.
TEST_F(SyncTest, ARemovalNeverTakesAChangedRecord) {
  const std::string dentist = addAppointment(here(), "2026-01-07", "Dentist");
  const std::string standup = addAppointment(here(), "2026-01-08", "Standup");
  syncBoth();
  removeRecord(here(), kDiary, dentist);
  editRecord(there(), kDiary, dentist, {{"Name", Value::alpha("Dentist, kept")}});
  editRecord(here(), kDiary, standup, {{"Name", Value::alpha("Standup, kept")}});
  removeRecord(there(), kDiary, standup);

  syncOnce(here(), server);
  const sync::Summary theirs = syncOnce(there(), server);
  EXPECT_EQ(theirs.removedHere, 0);
  EXPECT_EQ(theirs.removedThere, 0);
  syncOnce(here(), server);

  EXPECT_THAT(fieldValues(here(), kDiary, "Name"), ElementsAre("Dentist, kept", "Standup, kept"));
  EXPECT_EQ(contents(here()), contents(there()));
  EXPECT_EQ(server.calendar.items().size(), 2u);
}

// Another program writes between the sync's reading and its writing: the
// server refuses the write over the version the sync saw, and its newer
// version comes in as a change of the server's would.
TEST_F(SyncTest, AWriteTheServerRefusesBringsItsVersionIn) {
  const std::string dentist = addAppointment(here(), "2026-01-07", "Dentist");
  const std::string standup = addAppointment(here(), "2026-01-08", "Standup");
  syncBoth();
  const auto renamedOnServer = [&](const std::string& uid, std::string_view from,
                                   std::string_view to) {
    return [this, uid, from = std::string(from), to = std::string(to)] {
      const std::string href = server.calendar.hrefFor(uid);
      std::string body = server.calendar.items().at(href).body;
      body.replace(body.find("SUMMARY:" + from), from.size() + 8, "SUMMARY:" + to);
      server.calendar.store(href, body);
    };
  };

  editRecord(there(), kDiary, dentist, {{"Name", Value::alpha("Dentist at 9")}});
  server.calendar.beforeWrite = renamedOnServer(dentist, "Dentist", "Dentist at 10");
  EXPECT_EQ(syncOnce(there(), server).conflicts, 1);
  EXPECT_THAT(fieldValues(there(), kDiary, "Name"),
              ElementsAre("Dentist at 10", "Dentist at 9 (conflict)", "Standup"));

  removeRecord(there(), kDiary, standup);
  server.calendar.beforeWrite = renamedOnServer(standup, "Standup", "Standup, moved");
  const sync::Summary removal = syncOnce(there(), server);
  EXPECT_EQ(removal.removedThere, 0);
  EXPECT_EQ(removal.received, 1);
  EXPECT_THAT(fieldValues(there(), kDiary, "Name"),
              ElementsAre("Dentist at 10", "Dentist at 9 (conflict)", "Standup, moved"));
  syncOnce(here(), server);
  EXPECT_EQ(contents(here()), contents(there()));
}

// A card of the server whose alias a card here holds is not stored; the
// run goes on and names it, and the card here stays as it is.
TEST_F(SyncTest, AnItemTheTablesRefuseIsSkippedAndNamed) {
  addRecord(here(), kCards,
            {{"Alias", Value::alpha("Adams")}, {"Phone", Value::alpha("555-0100")}});
  server.cards.store("/addressbooks/ann/contacts/other.vcf",
                     "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:other-adams\r\nFN:Adams\r\n"
                     "X-ALMANOR-ALIAS:Adams\r\nEND:VCARD\r\n");
  auto run = trySync(here(), server);
  ASSERT_TRUE(run) << run.error().message;
  EXPECT_EQ(run->skipped, 1);
  ASSERT_EQ(run->notes.size(), 1u);
  EXPECT_THAT(run->notes.front(), HasSubstr("the card \"Adams\" is not stored"));
  EXPECT_THAT(sync::describe(*run), HasSubstr("1 skipped"));
  expectSound(here());
  EXPECT_THAT(fieldValues(here(), kCards, "Phone"), ElementsAre("555-0100"));
}

TEST_F(SyncTest, ACardWithoutUidIsNamedAfterItsHref) {
  server.cards.store("/addressbooks/ann/contacts/from-a-phone.vcf",
                     "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Carla Diaz\r\nN:Diaz;Carla;;;\r\n"
                     "TEL:555-0100\r\nEND:VCARD\r\n");
  syncOnce(here(), server);
  const std::vector<std::string> named = fieldValues(here(), kCards, "UID");
  server.cards.forgetTokens();
  syncOnce(here(), server);
  ASSERT_THAT(fieldValues(here(), kCards, "Alias"), ElementsAre("Carla Diaz"));
  EXPECT_EQ(fieldValues(here(), kCards, "UID"), named);

  // Its change goes back to where it came from, now with the UID.
  const std::string uid = fieldValues(here(), kCards, "UID").front();
  editRecord(here(), kCards, uid, {{"Phone", Value::alpha("555-0199")}});
  syncOnce(here(), server);
  ASSERT_EQ(server.cards.items().size(), 1u);
  const std::string& body = server.cards.items().begin()->second.body;
  EXPECT_THAT(body, HasSubstr("UID:" + uid));
  EXPECT_THAT(body, HasSubstr("555-0199"));
}

TEST_F(SyncTest, ARecurringEventIsTheServersAlone) {
  const std::string href = "/calendars/ann/planner/weekly.ics";
  const auto series = [](std::string_view name, int count) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\n"
           "UID:weekly-1\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20260106\r\n"
           "RRULE:FREQ=WEEKLY;COUNT=" +
           std::to_string(count) + "\r\nSUMMARY:" + std::string(name) +
           "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
  };
  server.calendar.store(href, series("Choir", 3));
  syncOnce(here(), server);
  EXPECT_THAT(fieldValues(here(), kDiary, "UID"),
              ElementsAre("weekly-1/2026-01-06", "weekly-1/2026-01-13", "weekly-1/2026-01-20"));

  // A change here stays here; one occurrence removed here is not the
  // server's to hear of.
  editRecord(here(), kDiary, "weekly-1/2026-01-06", {{"Name", Value::alpha("Choir, early")}});
  removeRecord(here(), kDiary, "weekly-1/2026-01-13");
  const int writes = server.writes();
  syncOnce(here(), server);
  EXPECT_EQ(server.writes(), writes);

  // The series changed on the server replaces them all.
  server.calendar.store(href, series("Choir practice", 2));
  const sync::Summary replaced = syncOnce(here(), server);
  EXPECT_EQ(replaced.conflicts, 0);
  EXPECT_THAT(fieldValues(here(), kDiary, "Name"), ElementsAre("Choir practice", "Choir practice"));
  EXPECT_THAT(fieldValues(here(), kDiary, "UID"),
              ElementsAre("weekly-1/2026-01-06", "weekly-1/2026-01-13"));

  server.calendar.erase(href);
  syncOnce(here(), server);
  EXPECT_TRUE(fieldValues(here(), kDiary, "UID").empty());
  EXPECT_EQ(server.writes(), writes);
}

TEST_F(SyncTest, AnErrorOfTheServerEndsTheRunWithIt) {
  addAppointment(here(), "2026-01-07", "Dentist");
  server.calls.allowed = 0;
  auto run = trySync(here(), server);
  ASSERT_FALSE(run);
  EXPECT_EQ(run.error().message, "The server cannot be reached");
  server.calls.allowed.reset();
  EXPECT_EQ(syncOnce(here(), server).sent, 1);
}

// What the interrupted runs start from: two folders that synced, then each
// changed records, and another program changed the server.
struct Diverged {
  FakeServer server;
  ScenarioFolder mine, theirs;

  Diverged() {
    table::TableSpace& a = mine.space();
    table::TableSpace& b = theirs.space();
    const std::string dentist =
        addRecord(a, kDiary, {{"Date", day("2026-01-07")}, {"Name", Value::alpha("Dentist")}});
    const std::string standup =
        addRecord(a, kDiary, {{"Date", day("2026-01-08")}, {"Name", Value::alpha("Standup")}});
    const std::string taxes = addRecord(a, kChore, {{"Name", Value::alpha("Taxes")}});
    addRecord(a, kCards, {{"Alias", Value::alpha("Adams")}});
    const std::string baker = addRecord(a, kCards, {{"Alias", Value::alpha("Baker")}});
    syncOnce(a, server);
    syncOnce(b, server);

    editRecord(a, kChore, taxes, {{"Rank", Value::alpha("1")}});
    removeRecord(a, kDiary, standup);
    addRecord(a, kCards, {{"Alias", Value::alpha("Clark")}});
    syncOnce(a, server);

    editRecord(b, kDiary, dentist, {{"Name", Value::alpha("Dentist at 9")}});
    removeRecord(b, kCards, baker);
    addRecord(b, kDiary, {{"Date", day("2026-01-09")}, {"Name", Value::alpha("Lunch")}});
    addRecord(b, kChore, {{"Name", Value::alpha("Pay rent")}});
    // Sent, it comes back as "(555) 123-4567": still the same content.
    addRecord(b, kCards,
              {{"Alias", Value::alpha("Dale")}, {"Phone", Value::alpha("(555)123-4567")}});
    server.calendar.store("/calendars/ann/planner/other.ics",
                          "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
                          "BEGIN:VEVENT\r\nUID:other-1\r\nDTSTAMP:20260101T000000Z\r\n"
                          "DTSTART;VALUE=DATE:20260110\r\nSUMMARY:Concert\r\n"
                          "END:VEVENT\r\nEND:VCALENDAR\r\n");
  }
};

// The property of a broken run: broken after every number of calls in
// turn, then run again, it ends where an unbroken run ends, with no
// conflict copy, and both folders sound.
TEST(InterruptedSync, AnyBreakIsCompletedByTheNextRunWithoutConflictCopies) {
  Diverged unbroken;
  syncOnce(unbroken.theirs.space(), unbroken.server);
  syncOnce(unbroken.mine.space(), unbroken.server);
  const std::vector<std::string> mine = contents(unbroken.mine.space(), false);
  const std::vector<std::string> theirs = contents(unbroken.theirs.space(), false);

  // Whether the run broken after `allowed` calls needed no more of them.
  const auto breakAndResume = [&](int allowed, bool lost) {
    SCOPED_TRACE("broken after " + std::to_string(allowed) + " calls" +
                 (lost ? ", the last write carried out" : ""));
    Diverged broken;
    broken.server.calls = {.made = 0, .allowed = allowed, .lastCarriedOut = lost};
    auto run = trySync(broken.theirs.space(), broken.server);
    expectSound(broken.theirs.space(), true);
    broken.server.calls.allowed.reset();
    const sync::Summary resumed = syncOnce(broken.theirs.space(), broken.server);
    EXPECT_EQ(resumed.conflicts, 0);
    syncOnce(broken.mine.space(), broken.server);
    EXPECT_EQ(contents(broken.theirs.space(), false), theirs);
    EXPECT_EQ(contents(broken.mine.space(), false), mine);
    return run.ok();
  };
  for (int allowed = 0; !::testing::Test::HasFailure(); ++allowed) {
    const bool completed = breakAndResume(allowed, false);
    breakAndResume(allowed, true);
    if (completed) break;
  }
}

TEST(SyncSummary, SaysWhatChanged) {
  EXPECT_EQ(sync::describe({.sent = 3, .received = 2, .conflicts = 1}),
            "Synced: 3 sent, 2 received, 1 conflict");
  EXPECT_EQ(sync::describe({.removedHere = 1, .removedThere = 2, .conflicts = 2, .skipped = 1}),
            "Synced: 1 removed here, 2 removed on the server, 2 conflicts, 1 skipped");
}

}  // namespace
}  // namespace almanor::testing
