#pragma once
// A Collection on a CalDAV or CardDAV server, over HTTP.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/dav/collection.h"
#include "host/dav/http_client.h"
#include "host/dav/requests.h"

namespace almanor::dav {

// What differs between a calendar and an address book on the wire.
struct CollectionKind {
  PropertyName resourceType;     // calendar, addressbook
  PropertyName homeSet;          // calendar-home-set, addressbook-home-set
  PropertyName data;             // calendar-data, address-data
  PropertyName multiget;         // calendar-multiget, addressbook-multiget
  std::string_view wellKnown;    // /.well-known/caldav, /.well-known/carddav
  std::string_view contentType;  // of an item
  std::string_view extension;    // of an item's href
  std::string_view newSegment;   // the path segment of a collection made here
};

extern const CollectionKind kCalendar;
extern const CollectionKind kAddressBook;

class ServerCollection final : public Collection {
 public:
  // The collection at `path` (canonical, ending in "/"); `tokens`: it
  // offers the sync-collection report.
  ServerCollection(std::shared_ptr<HttpClient> client, const CollectionKind& kind, std::string path,
                   bool tokens);

  Result<Changes> changesSince(const std::string& token) override;
  Result<std::optional<Item>> fetch(const std::string& href) override;
  Result<Written> put(const std::string& href, const std::string& body,
                      const std::string& etag) override;
  Result<Written> remove(const std::string& href, const std::string& etag) override;
  std::string hrefFor(const std::string& uid) const override;
  const std::string& path() const { return path_; }

 private:
  bool holds(const std::string& href) const;
  Result<Changes> whole();
  // The bodies of `items` (hrefs and ETags known), in batches; an item
  // gone meanwhile is left out.
  Result<std::vector<Item>> withBodies(std::vector<Item> items);
  Result<std::string> etagOf(const std::string& href);

  std::shared_ptr<HttpClient> client_;
  const CollectionKind& kind_;
  std::string path_;
  bool tokens_;
};

}  // namespace almanor::dav
