// The client against stand-in servers that misbehave.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTcpSocket>
#include <QThread>
#include <string>

#include "host/dav/discovery.h"
#include "host/dav/server_collection.h"
#include "tests/dav/canned_server.h"
#include "tests/support/temp_folder.h"

namespace almanor::dav {
namespace {

std::string answer(const std::string& status, const std::string& headers, const std::string& body) {
  return "HTTP/1.1 " + status + "\r\n" + headers +
         "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

TEST(Client, FollowsNoRedirectToAnotherServer) {
  CannedServer elsewhere(answer("207 Multi-Status", "", "<multistatus xmlns=\"DAV:\"/>"));
  const std::string targets[] = {
      elsewhere.url(),             // another port
      elsewhere.url("localhost"),  // another host name
      "https://127.0.0.1:1/",      // another scheme
  };
  for (const std::string& target : targets) {
    CannedServer first(answer("301 Moved Permanently", "Location: " + target + "\r\n", ""));
    const Result<Collections> found = discover({first.url(), "u", "the-password"});
    ASSERT_FALSE(found) << target;
    EXPECT_NE(found.error().message.find("another server"), std::string::npos)
        << found.error().message;
    ASSERT_FALSE(first.requests().empty());
    EXPECT_NE(first.requests().front().find("Authorization: Basic "), std::string::npos);
  }
  EXPECT_TRUE(elsewhere.requests().empty()) << elsewhere.requests().front();
}

TEST(Client, AServerThatDoesNotAnswerTimesOut) {
  CannedServer silent("");
  Account account{silent.url(), "u", "p"};
  account.timeout = std::chrono::milliseconds(300);
  const Result<Collections> found = discover(account);
  ASSERT_FALSE(found);
  EXPECT_NE(found.error().message.find("did not answer"), std::string::npos)
      << found.error().message;
}

TEST(Client, AnAnswerWithADocumentTypeIsRefused) {
  CannedServer hostile(answer(
      "207 Multi-Status", "Content-Type: application/xml\r\n",
      R"(<?xml version="1.0"?><!DOCTYPE m [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]>)"
      R"(<multistatus xmlns="DAV:"><response><href>&b;</href></response></multistatus>)"));
  const Result<Collections> found = discover({hostile.url(), "u", "p"});
  ASSERT_FALSE(found);
  EXPECT_NE(found.error().message.find("document type declaration"), std::string::npos)
      << found.error().message;
}

TEST(Client, AnAnswerCutShortIsAnErrorNotAShorterItem) {
  CannedServer dying(
      "HTTP/1.1 200 OK\r\nContent-Type: text/calendar\r\nETag: \"1\"\r\n"
      "Content-Length: 400\r\n\r\nBEGIN:VCALENDAR\r\n");
  Result<std::unique_ptr<HttpClient>> client = HttpClient::open({dying.url(), "u", "p"});
  ASSERT_TRUE(client) << client.error().message;
  ServerCollection calendar(std::move(*client), kCalendar, "/cal/", false);
  const Result<std::optional<Item>> fetched = calendar.fetch("/cal/a.ics");
  ASSERT_FALSE(fetched) << (fetched->has_value() ? (*fetched)->body : "nothing");
  EXPECT_NE(fetched.error().message.find("Cannot reach the server"), std::string::npos)
      << fetched.error().message;
}

TEST(Client, AnAnswerPastTheLimitIsRefused) {
  const std::string huge(std::size_t{65} * 1024 * 1024, 'x');
  CannedServer flooding(answer("200 OK", "ETag: \"1\"\r\n", huge));
  Result<std::unique_ptr<HttpClient>> client = HttpClient::open({flooding.url(), "u", "p"});
  ASSERT_TRUE(client) << client.error().message;
  ServerCollection calendar(std::move(*client), kCalendar, "/cal/", false);
  const Result<std::optional<Item>> fetched = calendar.fetch("/cal/a.ics");
  ASSERT_FALSE(fetched);
  EXPECT_NE(fetched.error().message.find("larger than 64 MB"), std::string::npos)
      << fetched.error().message;
}

// A listing that names resources outside the collection (a path climbing
// out of it, another host's URL, a collection inside it): only the
// collection's own items are changes or removals, so a sync writes and
// removes nothing elsewhere.
TEST(Client, AListingKeepsToTheCollection) {
  const auto item = [](const std::string& href) {
    return "<response><href>" + href +
           "</href><propstat><prop><getetag>\"1\"</getetag><C:calendar-data>"
           "BEGIN:VCALENDAR&#13;\nEND:VCALENDAR&#13;\n</C:calendar-data></prop>"
           "<status>HTTP/1.1 200 OK</status></propstat></response>";
  };
  const auto removed = [](const std::string& href) {
    return "<response><href>" + href + "</href><status>HTTP/1.1 404 Not Found</status></response>";
  };
  const std::string listing =
      R"(<?xml version="1.0"?><multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">)" +
      item("/cal/a.ics") + item("/cal/../secret/b.ics") + item("http://elsewhere.example/c.ics") +
      item("/cal/inner/d.ics") + removed("/cal/gone.ics") + removed("/other/gone.ics") +
      "<sync-token>t2</sync-token></multistatus>";
  CannedServer lying(answer("207 Multi-Status", "Content-Type: application/xml\r\n", listing));
  for (const bool tokens : {true, false}) {
    SCOPED_TRACE(tokens ? "changes since a token" : "a whole listing");
    Result<std::unique_ptr<HttpClient>> client = HttpClient::open({lying.url(), "u", "p"});
    ASSERT_TRUE(client) << client.error().message;
    ServerCollection calendar(std::move(*client), kCalendar, "/cal/", tokens);
    const Result<Changes> changes = calendar.changesSince("t1");
    ASSERT_TRUE(changes) << changes.error().message;
    ASSERT_EQ(changes->changed.size(), 1u);
    EXPECT_EQ(changes->changed.front().href, "/cal/a.ics");
    EXPECT_EQ(changes->removed,
              tokens ? std::vector<std::string>{"/cal/gone.ics"} : std::vector<std::string>{});
  }
}

// A TLS server whose certificate no one vouches for: it signed its own.
TEST(Client, AnUntrustedCertificateIsAnError) {
  testing::TempFolder folder;
  const QString key = QString::fromStdString((folder.path() / "key.pem").string());
  const QString certificate = QString::fromStdString((folder.path() / "certificate.pem").string());
  QProcess made;
  made.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                         "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key,
                         "-out", certificate});
  if (!made.waitForFinished(30'000) || made.exitCode() != 0)
    GTEST_SKIP() << "no openssl to sign with";
  const quint16 port = [] {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
  }();
  QProcess server;
  server.start("openssl", {"s_server", "-quiet", "-accept", "127.0.0.1:" + QString::number(port),
                           "-cert", certificate, "-key", key, "-www"});
  ASSERT_TRUE(server.waitForStarted(10'000));
  for (int tries = 0; tries < 200; ++tries) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (socket.waitForConnected(50)) break;
    QThread::msleep(25);
  }
  const Result<Collections> found =
      discover({"https://127.0.0.1:" + std::to_string(port) + "/", "u", "p"});
  server.kill();
  server.waitForFinished();
  ASSERT_FALSE(found);
  EXPECT_NE(found.error().message.find("Cannot reach the server at https://127.0.0.1"),
            std::string::npos)
      << found.error().message;
}

}  // namespace
}  // namespace almanor::dav
