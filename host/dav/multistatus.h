#pragma once
// The multistatus answer of a WebDAV server (PROPFIND, REPORT): per
// resource, its href and either a status or the properties found.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/result.h"

namespace almanor::dav {

// Property names as "{namespace}name".
inline constexpr std::string_view kDav = "DAV:";
inline constexpr std::string_view kCalDav = "urn:ietf:params:xml:ns:caldav";
inline constexpr std::string_view kCardDav = "urn:ietf:params:xml:ns:carddav";

// What a property held, read several ways, since properties differ: its
// text (an ETag, a token, an iCalendar object), the hrefs in it (a home
// set, a principal), the names of its child elements (a resource type) and
// their "name" attributes (the components a calendar takes).
struct Property {
  std::string text;
  std::vector<std::string> hrefs;  // canonical, as canonicalHref makes them
  std::vector<std::string> children;
  std::vector<std::string> names;
};

struct Resource {
  std::string href;  // canonical
  int status = 0;    // the resource's own status, 0 when it gave properties
  std::map<std::string, Property> properties;  // those found (a 2xx propstat)

  const Property* find(std::string_view name) const;
  bool has(std::string_view name) const { return find(name) != nullptr; }
  // The text of the property `name`, "" without it; value() leaves out the
  // white space around it.
  std::string text(std::string_view name) const;
  std::string value(std::string_view name) const;
};

struct Multistatus {
  std::vector<Resource> resources;
  std::string syncToken;  // a sync-collection report's new token
};

// Reads `xml`, the answer to a request for `requestPath`, against which
// relative hrefs resolve. A document type declaration is refused (no
// entities are ever expanded), as is anything but a DAV multistatus.
Result<Multistatus> readMultistatus(std::string_view xml, std::string_view requestPath);

// "{namespace}name".
std::string qualified(std::string_view space, std::string_view name);

}  // namespace almanor::dav
