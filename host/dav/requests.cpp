/*
 * Builds request bodies by joining strings, without an XML writer. The public functions put their
 * content together from prop and fixed text, and document wraps it in a root element that declares
 * all three namespaces. Values from outside pass through markupEscaped; element names go in as
 * they are and must be valid XML names.
 */
#include "host/dav/requests.h"

#include "host/core/markup_escape.h"
#include "host/dav/multistatus.h"

namespace almanor::dav {
namespace {

constexpr std::string_view kNamespaces =
    R"( xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav" xmlns:a="urn:ietf:params:xml:ns:carddav")";
constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="utf-8"?>)";

// The prefixes must match those declared in kNamespaces. Anything but CalDAV and CardDAV gets
// "d:", so only names from these three namespaces may be passed.
std::string_view prefix(std::string_view space) {
  if (space == kCalDav) return "c:";
  if (space == kCardDav) return "a:";
  return "d:";
}

std::string tag(const PropertyName& property) {
  return std::string(prefix(property.space)) + std::string(property.name);
}

// For getetag and calendar-data this writes two empty elements, d:getetag and c:calendar-data, in
// the order given.
std::string prop(const std::vector<PropertyName>& properties) {
  std::string out = "<d:prop>";
  for (const PropertyName& property : properties) out += "<" + tag(property) + "/>";
  return out + "</d:prop>";
}

// The document `root` holding `content`, with this client's namespaces.
std::string document(std::string_view root, const std::string& content) {
  return std::string(kDeclaration) + "<" + std::string(root) + std::string(kNamespaces) + ">" +
         content + "</" + std::string(root) + ">";
}

}  // namespace

std::string PropertyName::qualified() const {
  // The dav:: is needed: inside the struct the plain name finds this member, which takes no
  // arguments.
  return dav::qualified(space, name);
}

std::string propfindBody(const std::vector<PropertyName>& properties) {
  return document("d:propfind", prop(properties));
}

std::string syncCollectionBody(const std::string& token,
                               const std::vector<PropertyName>& properties) {
  // An empty token still writes its element, which asks for an initial sync. Level 1 limits the
  // report to direct members of the collection.
  return document("d:sync-collection", "<d:sync-token>" + markupEscaped(token) +
                                           "</d:sync-token><d:sync-level>1</d:sync-level>" +
                                           prop(properties));
}

std::string multigetBody(const PropertyName& report, const std::vector<PropertyName>& properties,
                         const std::vector<std::string>& hrefs) {
  // The properties come first and apply to all the hrefs that follow.
  std::string content = prop(properties);
  for (const std::string& href : hrefs) content += "<d:href>" + markupEscaped(href) + "</d:href>";
  return document(tag(report), content);
}

std::string mkcalendarBody(std::string_view name) {
  return document("c:mkcalendar", "<d:set><d:prop><d:displayname>" + markupEscaped(name) +
                                      "</d:displayname><c:supported-calendar-component-set>"
                                      R"(<c:comp name="VEVENT"/><c:comp name="VTODO"/>)"
                                      "</c:supported-calendar-component-set></d:prop></d:set>");
}

std::string mkAddressBookBody(std::string_view name) {
  // The resource type names both collection and addressbook, since a plain MKCOL would make an
  // ordinary folder.
  return document("d:mkcol",
                  "<d:set><d:prop><d:resourcetype><d:collection/><a:addressbook/>"
                  "</d:resourcetype><d:displayname>" +
                      markupEscaped(name) + "</d:displayname></d:prop></d:set>");
}

}  // namespace almanor::dav
