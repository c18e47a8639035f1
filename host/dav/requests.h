#pragma once
// The XML bodies of the WebDAV requests this client sends.

#include <string>
#include <string_view>
#include <vector>

namespace almanor::dav {

// The content type of every body below.
inline constexpr std::string_view kXmlType = "application/xml; charset=utf-8";

// A property's name: its namespace and local name.
struct PropertyName {
  std::string_view space;
  std::string_view name;
  std::string qualified() const;
};

// PROPFIND asking for `properties`.
std::string propfindBody(const std::vector<PropertyName>& properties);
// The sync-collection report from `token` ("" for everything), asking for
// `properties` of each member.
std::string syncCollectionBody(const std::string& token,
                               const std::vector<PropertyName>& properties);
// A calendar-multiget or addressbook-multiget (`report`) of `hrefs`.
std::string multigetBody(const PropertyName& report, const std::vector<PropertyName>& properties,
                         const std::vector<std::string>& hrefs);
// MKCALENDAR of a calendar of events and to-dos named `name`.
std::string mkcalendarBody(std::string_view name);
// Extended MKCOL of an address book named `name`.
std::string mkAddressBookBody(std::string_view name);

}  // namespace almanor::dav
