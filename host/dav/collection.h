#pragma once
// A collection on a WebDAV server, one CalDAV calendar or one CardDAV address
// book, as a sync sees it: items named by href, each with its entity tag
// (ETag) and its body, an iCalendar object or a vCard. The server judges
// versions: every write names the version it replaces, and a server that
// holds another refuses it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/result.h"

namespace almanor::dav {

struct Item {
  std::string href;  // the item's path on the server, as the server names it
  std::string etag;  // the version the server holds
  std::string body;  // iCalendar or vCard text
};

struct Changes {
  std::vector<Item> changed;         // added or changed since the token, with their bodies
  std::vector<std::string> removed;  // hrefs removed since the token
  std::string token;                 // to hand back next time; "" when the server offers none
  // `changed` lists every item of the collection: no token was given, the
  // server keeps no sync tokens, or it no longer knows the one given. An item
  // known before that is not listed is gone from the server.
  bool whole = false;
};

// What a write came to: done (with the version the server now holds, "" after
// a removal), or refused because the server holds another version than the
// one named (HTTP 412).
struct Written {
  bool done = false;
  std::string etag;
};

class Collection {
 public:
  virtual ~Collection() = default;
  // What changed since `token`; everything when `token` is "".
  virtual Result<Changes> changesSince(const std::string& token) = 0;
  // The item as the server holds it now; nothing when it is not there.
  virtual Result<std::optional<Item>> fetch(const std::string& href) = 0;
  // Stores `body` at `href` over the version `etag`; with `etag` "", only
  // where the server holds nothing at `href` yet.
  virtual Result<Written> put(const std::string& href, const std::string& body,
                              const std::string& etag) = 0;
  // Removes the item at `href` while the server holds the version `etag`;
  // an item already gone counts as removed.
  virtual Result<Written> remove(const std::string& href, const std::string& etag) = 0;
  // Where a new item named by `uid` goes.
  virtual std::string hrefFor(const std::string& uid) const = 0;
};

// The href of an item in the collection at `collection` (a path ending in
// "/"): the UID percent-encoded, all but RFC 3986's unreserved characters,
// then `extension` (".ics", ".vcf").
std::string itemHref(std::string_view collection, std::string_view uid, std::string_view extension);

}  // namespace almanor::dav
