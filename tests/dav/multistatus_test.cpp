#include "host/dav/multistatus.h"

#include <gtest/gtest.h>

#include "host/dav/collection.h"
#include "host/dav/href.h"

namespace almanor::dav {
namespace {

TEST(CanonicalHref, OneSpellingPerResource) {
  struct Case {
    const char* href;
    const char* requestPath;
    const char* canonical;
  };
  const Case cases[] = {
      {"/cal/a.ics", "/cal/", "/cal/a.ics"},
      {"https://dav.example.com:8443/cal/a.ics", "/cal/", "/cal/a.ics"},
      {"http://127.0.0.1:5232/", "/x/", "/"},
      {"/cal/a%20b.ics", "/cal/", "/cal/a%20b.ics"},
      {"/cal/a b.ics", "/cal/", "/cal/a%20b.ics"},
      {"/cal/foo@bar+1.ics", "/cal/", "/cal/foo%40bar%2B1.ics"},
      {"/cal/foo%40bar%2b1.ics", "/cal/", "/cal/foo%40bar%2B1.ics"},
      {"/%7Euser/cal/", "/", "/~user/cal/"},
      {"/cal/a%2Fb.ics", "/cal/", "/cal/a%2Fb.ics"},
      {"/cal/%zz%4", "/cal/", "/cal/%25zz%254"},
      {"a.ics", "/cal/", "/cal/a.ics"},
      {"../other/", "/home/cal/", "/home/other/"},
      {"/cal/./x/../a.ics?x=1#f", "/", "/cal/a.ics"},
      {"/cal", "/", "/cal"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(canonicalHref(c.href, c.requestPath), c.canonical) << c.href;
  }
}

TEST(CanonicalHref, ItemHrefsAreAlreadyCanonical) {
  const std::string href = itemHref("/cal/", "a b+c@d/é", ".ics");
  EXPECT_EQ(href, "/cal/a%20b%2Bc%40d%2F%C3%A9.ics");
  EXPECT_EQ(canonicalHref(href, "/cal/"), href);
}

TEST(Multistatus, ReadsPropertiesStatusesAndTheToken) {
  const std::string xml = R"(<?xml version="1.0" encoding="utf-8"?>
<D:multistatus xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">
  <D:response>
    <D:href>https://dav.example.com/home/cal/</D:href>
    <D:propstat>
      <D:prop>
        <D:resourcetype><D:collection/><C:calendar/></D:resourcetype>
        <C:supported-calendar-component-set>
          <C:comp name="VEVENT"/><C:comp name="VTODO"/>
        </C:supported-calendar-component-set>
      </D:prop>
      <D:status>HTTP/1.1 200 OK</D:status>
    </D:propstat>
    <D:propstat>
      <D:prop><D:sync-token/><D:displayname/></D:prop>
      <D:status>HTTP/1.1 404 Not Found</D:status>
    </D:propstat>
  </D:response>
  <D:response>
    <D:href>/home/cal/a%20b%40c.ics</D:href>
    <D:propstat>
      <D:prop>
        <D:getetag> "e1" </D:getetag>
        <C:calendar-data><![CDATA[BEGIN:VCALENDAR
END:VCALENDAR
]]></C:calendar-data>
        <D:current-user-principal><D:href>../../principals/u/</D:href></D:current-user-principal>
      </D:prop>
      <D:status>HTTP/1.1 200 OK</D:status>
    </D:propstat>
  </D:response>
  <D:response>
    <D:href>/home/cal/gone.ics</D:href>
    <D:href>/home/cal/also-gone.ics</D:href>
    <D:status>HTTP/1.1 404 Not Found</D:status>
  </D:response>
  <D:sync-token>http://example.com/sync/7</D:sync-token>
</D:multistatus>)";
  const Result<Multistatus> read = readMultistatus(xml, "/home/cal/");
  ASSERT_TRUE(read) << read.error().message;
  ASSERT_EQ(read->resources.size(), 4u);
  EXPECT_EQ(read->syncToken, "http://example.com/sync/7");

  const Resource& calendar = read->resources[0];
  EXPECT_EQ(calendar.href, "/home/cal/");
  EXPECT_EQ(calendar.status, 0);
  const Property* type = calendar.find(qualified(kDav, "resourcetype"));
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->children,
            (std::vector<std::string>{"{DAV:}collection", qualified(kCalDav, "calendar")}));
  const Property* components =
      calendar.find(qualified(kCalDav, "supported-calendar-component-set"));
  ASSERT_NE(components, nullptr);
  EXPECT_EQ(components->names, (std::vector<std::string>{"VEVENT", "VTODO"}));
  // Asked for and not found: not there.
  EXPECT_FALSE(calendar.has("{DAV:}sync-token"));

  const Resource& item = read->resources[1];
  EXPECT_EQ(item.href, "/home/cal/a%20b%40c.ics");
  EXPECT_EQ(item.value("{DAV:}getetag"), "\"e1\"");
  EXPECT_EQ(item.text(qualified(kCalDav, "calendar-data")), "BEGIN:VCALENDAR\nEND:VCALENDAR\n");
  const Property* principal = item.find("{DAV:}current-user-principal");
  ASSERT_NE(principal, nullptr);
  EXPECT_EQ(principal->hrefs, std::vector<std::string>{"/principals/u/"});

  EXPECT_EQ(read->resources[2].href, "/home/cal/gone.ics");
  EXPECT_EQ(read->resources[2].status, 404);
  EXPECT_EQ(read->resources[3].href, "/home/cal/also-gone.ics");
  EXPECT_EQ(read->resources[3].status, 404);
}

TEST(Multistatus, RefusesWhatIsNotAPlainMultistatus) {
  struct Case {
    const char* what;
    const char* xml;
    const char* message;
  };
  const Case cases[] = {
      {"an entity declared in a DTD",
       R"(<?xml version="1.0"?><!DOCTYPE m [<!ENTITY x "boom">]><multistatus xmlns="DAV:"><response><href>&x;</href></response></multistatus>)",
       "document type declaration"},
      {"an external DTD",
       R"(<?xml version="1.0"?><!DOCTYPE multistatus SYSTEM "file:///etc/passwd"><multistatus xmlns="DAV:"/>)",
       "document type declaration"},
      {"another root", R"(<error xmlns="DAV:"><valid-sync-token/></error>)",
       "not a WebDAV multistatus"},
      {"a multistatus outside the DAV namespace", R"(<multistatus><response/></multistatus>)",
       "not a WebDAV multistatus"},
      {"broken XML", R"(<multistatus xmlns="DAV:"><response><href>/a</response>)",
       "not readable XML"},
      {"nothing", "", "not readable XML"},
  };
  for (const Case& c : cases) {
    const Result<Multistatus> read = readMultistatus(c.xml, "/");
    ASSERT_FALSE(read) << c.what;
    EXPECT_NE(read.error().message.find(c.message), std::string::npos)
        << c.what << ": " << read.error().message;
  }
}

}  // namespace
}  // namespace almanor::dav
