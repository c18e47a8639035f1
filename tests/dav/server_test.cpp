// The client against a real server: Radicale, started for each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/dav/discovery.h"
#include "tests/support/radicale_server.h"

namespace almanor::dav {
namespace {

using testing::RadicaleServer;

std::string event(const std::string& uid, const std::string& summary) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Almanor//Tests//EN\r\n"
         "BEGIN:VEVENT\r\nUID:" +
         uid +
         "\r\nDTSTAMP:20240101T000000Z\r\n"
         "DTSTART;VALUE=DATE:20240102\r\nSUMMARY:" +
         summary + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

std::string card(const std::string& uid, const std::string& name) {
  return "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:" + uid + "\r\nFN:" + name + "\r\nN:" + name +
         ";;;;\r\nEND:VCARD\r\n";
}

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Status started = server_.start(); !started) GTEST_SKIP() << started.error().message;
  }

  Account account(std::string url = "") const {
    return {url.empty() ? server_.url() : std::move(url), server_.user(), server_.password()};
  }

  Collections discovered(std::string url = "") const {
    Result<Collections> found = discover(account(std::move(url)));
    EXPECT_TRUE(found) << found.error().message;
    return found ? std::move(*found) : Collections{};
  }

  RadicaleServer server_;
};

std::vector<std::string> hrefs(const std::vector<Item>& items) {
  std::vector<std::string> names;
  for (const Item& item : items) names.push_back(item.href);
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ServerTest, DiscoveryMakesTheCollectionsOnceAndFindsThemFromAnyStart) {
  const Collections first = discovered();
  ASSERT_TRUE(first.calendar && first.cards);
  EXPECT_NE(first.calendarUrl, first.cardsUrl);
  EXPECT_EQ(first.calendarUrl.rfind(server_.url(), 0), 0u) << first.calendarUrl;

  // Found again, not made again: from the root, the principal, the
  // collection itself, and a root spelt without its slash.
  const std::string principal = server_.url() + server_.user() + "/";
  for (const std::string& start : {server_.url(), principal, first.calendarUrl,
                                   server_.url().substr(0, server_.url().size() - 1)}) {
    const Collections again = discovered(start);
    EXPECT_EQ(again.calendarUrl, first.calendarUrl) << start;
    EXPECT_EQ(again.cardsUrl, first.cardsUrl) << start;
  }
  // An item written through one discovery is seen through another.
  const std::string href = first.calendar->hrefFor("seen");
  ASSERT_TRUE(first.calendar->put(href, event("seen", "Seen"), "").value().done);
  const Result<std::optional<Item>> fetched = discovered(principal).calendar->fetch(href);
  ASSERT_TRUE(fetched && fetched->has_value());
}

TEST_F(ServerTest, WritesNameTheVersionTheyReplace) {
  const Collections found = discovered();
  for (Collection* collection : {found.calendar.get(), found.cards.get()}) {
    const bool calendar = collection == found.calendar.get();
    const auto body = [&](const std::string& text) {
      return calendar ? event("u 1@x", text) : card("u 1@x", text);
    };
    const std::string href = collection->hrefFor("u 1@x");

    const Written made = collection->put(href, body("One"), "").value();
    ASSERT_TRUE(made.done);
    EXPECT_FALSE(made.etag.empty());
    EXPECT_FALSE(collection->put(href, body("Again new"), "").value().done);

    const Written changed = collection->put(href, body("Two"), made.etag).value();
    ASSERT_TRUE(changed.done);
    EXPECT_NE(changed.etag, made.etag);
    EXPECT_FALSE(collection->put(href, body("Stale"), made.etag).value().done);

    const std::optional<Item> held = collection->fetch(href).value();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->href, href);
    EXPECT_EQ(held->etag, changed.etag);
    EXPECT_NE(held->body.find("Two"), std::string::npos) << held->body;

    EXPECT_FALSE(collection->remove(href, made.etag).value().done);
    EXPECT_TRUE(collection->remove(href, changed.etag).value().done);
    EXPECT_FALSE(collection->fetch(href).value().has_value());
    EXPECT_TRUE(collection->remove(href, changed.etag).value().done) << "already gone";
  }
}

TEST_F(ServerTest, ChangesSinceATokenAreExactlyTheChanges) {
  const Collections found = discovered();
  for (Collection* collection : {found.calendar.get(), found.cards.get()}) {
    const bool calendar = collection == found.calendar.get();
    const auto body = [&](const std::string& uid, const std::string& text) {
      return calendar ? event(uid, text) : card(uid, text);
    };
    const std::string a = collection->hrefFor("a");
    const std::string b = collection->hrefFor("b+b");
    const std::string c = collection->hrefFor("c c");
    const Written aMade = collection->put(a, body("a", "A"), "").value();
    const Written bMade = collection->put(b, body("b+b", "B"), "").value();

    const Changes all = collection->changesSince("").value();
    EXPECT_TRUE(all.whole);
    EXPECT_FALSE(all.token.empty());
    EXPECT_EQ(hrefs(all.changed), (std::vector<std::string>{a, b}));
    for (const Item& item : all.changed) {
      EXPECT_EQ(item.etag, item.href == a ? aMade.etag : bMade.etag);
      EXPECT_NE(item.body.find(item.href == a ? "A" : "B"), std::string::npos);
    }

    const Written aChanged = collection->put(a, body("a", "A2"), aMade.etag).value();
    ASSERT_TRUE(collection->remove(b, bMade.etag).value().done);
    ASSERT_TRUE(collection->put(c, body("c c", "C"), "").value().done);
    const Changes since = collection->changesSince(all.token).value();
    EXPECT_FALSE(since.whole);
    EXPECT_EQ(hrefs(since.changed), (std::vector<std::string>{a, c}));
    EXPECT_EQ(since.removed, std::vector<std::string>{b});
    for (const Item& item : since.changed) {
      if (item.href == a) {
        EXPECT_EQ(item.etag, aChanged.etag);
        EXPECT_NE(item.body.find("A2"), std::string::npos);
      }
    }

    const Changes none = collection->changesSince(since.token).value();
    EXPECT_TRUE(none.changed.empty());
    EXPECT_TRUE(none.removed.empty());

    // A token the server does not know: everything, marked whole.
    const Changes forgotten =
        collection->changesSince("http://radicale.org/ns/sync/unknown").value();
    EXPECT_TRUE(forgotten.whole);
    EXPECT_EQ(hrefs(forgotten.changed), (std::vector<std::string>{a, c}));
    EXPECT_FALSE(forgotten.token.empty());
  }
}

TEST_F(ServerTest, AnyUidGivesAnHrefTheServerTakes) {
  const Collections found = discovered();
  const std::string readable = found.calendar->hrefFor("a b+c@d");
  EXPECT_EQ(readable.substr(readable.rfind('/')), "/a%20b%2Bc%40d.ics");
  const std::string uids[] = {"a b+c@d", "urn:uuid:0f1e",       "été",      "series/2024-01-02",
                              ".hidden", std::string(300, 'u'), "tab\there"};
  std::vector<std::string> written;
  for (const std::string& uid : uids) {
    const std::string href = found.calendar->hrefFor(uid);
    EXPECT_EQ(href, found.calendar->hrefFor(uid)) << "the same UID, the same href";
    const Result<Written> put = found.calendar->put(href, event(uid, "x"), "");
    ASSERT_TRUE(put) << uid << ": " << put.error().message;
    EXPECT_TRUE(put->done) << uid;
    written.push_back(href);
  }
  std::sort(written.begin(), written.end());
  EXPECT_EQ(hrefs(found.calendar->changesSince("").value().changed), written);
}

TEST_F(ServerTest, AWholeListingComesInBatches) {
  const Collections found = discovered();
  std::vector<std::string> written;
  for (int i = 0; i < 130; ++i) {
    const std::string uid = "item-" + std::to_string(i);
    written.push_back(found.calendar->hrefFor(uid));
    ASSERT_TRUE(found.calendar->put(written.back(), event(uid, "Item " + std::to_string(i)), "")
                    .value()
                    .done);
  }
  std::sort(written.begin(), written.end());
  const Changes all = found.calendar->changesSince("").value();
  EXPECT_EQ(hrefs(all.changed), written);
  for (const Item& item : all.changed) EXPECT_NE(item.body.find("BEGIN:VEVENT"), std::string::npos);
}

TEST_F(ServerTest, RefusedLoginsAndUnsafeAddressesAreClearErrors) {
  Account wrong = account();
  wrong.password = "not-the-password";
  const Result<Collections> refused = discover(wrong);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "The server refused the user name or password");

  // Plain http leaves this machine for no host: refused before connecting,
  // whatever the host is (these would not answer or not be reached here).
  for (const char* url : {"http://dav.example.com/", "http://192.168.1.10:5232/",
                          "http://127.0.0.1.example.com/", "HTTP://10.0.0.1/"}) {
    const Result<Collections> unsafe = discover({url, "u", "secret-word"});
    ASSERT_FALSE(unsafe) << url;
    EXPECT_NE(unsafe.error().message.find("use https://"), std::string::npos)
        << unsafe.error().message;
    EXPECT_EQ(unsafe.error().message.find("secret-word"), std::string::npos);
  }
  for (const char* url : {"ftp://127.0.0.1/", "not a url", "https://user:secret-word@/",
                          "https://user:secret-word@dav.example.com/"}) {
    const Result<Collections> bad = discover({url, "u", "p"});
    ASSERT_FALSE(bad) << url;
    EXPECT_EQ(bad.error().message.find("secret-word"), std::string::npos) << bad.error().message;
  }
}

TEST_F(ServerTest, AServerGoneIsAnErrorAndBackAgainIsServed) {
  const Collections found = discovered();
  server_.kill();
  const Result<Changes> down = found.calendar->changesSince("");
  ASSERT_FALSE(down);
  EXPECT_NE(down.error().message.find("Cannot reach the server"), std::string::npos)
      << down.error().message;
  ASSERT_TRUE(server_.start());
  EXPECT_TRUE(found.calendar->changesSince(""));
}

}  // namespace
}  // namespace almanor::dav
