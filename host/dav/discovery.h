#pragma once
// Finding a user's calendar and address book on a CalDAV/CardDAV server from
// one URL: the server's root, the user's principal, or a collection itself.

#include <chrono>
#include <memory>
#include <string>

#include "host/core/result.h"
#include "host/dav/collection.h"

namespace almanor::dav {

// Where and as whom to connect. The URL is https://, or http:// to this
// machine alone (127.0.0.1, ::1, localhost); any other, and one holding a
// password, is refused before a byte is sent. The password goes to the
// server only, in each request's Basic authorization: never into a URL, a
// message or a log.
struct Account {
  std::string url;
  std::string user;
  std::string password;
  std::chrono::milliseconds timeout{30'000};  // a request idle this long fails
};

struct Collections {
  std::unique_ptr<Collection> calendar;  // appointments and to-do items
  std::unique_ptr<Collection> cards;     // the address book
  std::string calendarUrl;               // where they are, without credentials
  std::string cardsUrl;
};

// The first calendar that takes events and to-dos and the first address
// book under the user's homes, each made (named "Almanor") where there is
// none. The requests run in a local event loop, so a Qt application
// (QCoreApplication or one derived from it) must exist on the calling
// thread; user input is held back meanwhile.
Result<Collections> discover(const Account& account);

}  // namespace almanor::dav
