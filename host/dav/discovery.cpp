/*
 * Finds the calendar and the address book of an account, making either one on the server when none
 * is found. discover opens one HTTP client and runs a Finder twice over it, once for each kind.
 * The Finder asks the starting places with PROPFIND, takes a suitable collection found there, or
 * else follows the home set, directly or through the principal, and searches that home. Making a
 * collection is the last resort, and a failure to reach the server or read its answer ends the
 * search with an error.
 */
#include "host/dav/discovery.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

#include "host/dav/http_client.h"
#include "host/dav/multistatus.h"
#include "host/dav/requests.h"
#include "host/dav/server_collection.h"

namespace almanor::dav {
namespace {

constexpr PropertyName kResourceType{kDav, "resourcetype"};
constexpr PropertyName kPrincipal{kDav, "current-user-principal"};
constexpr PropertyName kSyncToken{kDav, "sync-token"};
constexpr PropertyName kComponents{kCalDav, "supported-calendar-component-set"};
constexpr std::string_view kNewName = "Almanor";

bool holds(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A collection of `kind` that takes what the planner keeps there: a
// calendar that names its components must take both events and to-dos.
bool suits(const Resource& resource, const CollectionKind& kind) {
  const Property* type = resource.find(kResourceType.qualified());
  if (type == nullptr || !holds(type->children, kind.resourceType.qualified())) return false;
  // Kinds are told apart by address, here and in make, so callers must pass kCalendar itself; a
  // copy would skip the component check.
  if (&kind != &kCalendar) return true;
  const Property* components = resource.find(kComponents.qualified());
  // A calendar that does not name its components is taken to accept them all, so it suits.
  if (components == nullptr || components->names.empty()) return true;
  std::vector<std::string> names;
  // Taken by value, because the copy is upper-cased; "vevent" from a server then matches as well.
  for (std::string name : components->names) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    names.push_back(std::move(name));
  }
  return holds(names, "VEVENT") && holds(names, "VTODO");
}

// What a PROPFIND found, or nothing when the server has nothing there (an
// error answer: a missing well-known address, say). A failure to talk to
// the server at all is an error.
using Found = std::optional<Multistatus>;

// Carries the search for one kind of collection from the start path to a ServerCollection. It
// keeps no result between calls, only the client, so one Finder serves both kinds.
class Finder {
 public:
  explicit Finder(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

  Result<std::unique_ptr<ServerCollection>> find(const CollectionKind& kind) {
    const std::string& start = client_->startPath();
    std::vector<std::string> places;
    // The well-known address is tried only when the account gives no path of its own. A start of
    // "/" yields two places, the well-known one first; a start of "/dav/me/" yields just that.
    if (start == "/") places.emplace_back(kind.wellKnown);
    places.push_back(start);
    for (const std::string& place : places) {
      // Everything the decisions below need is asked at once: whether this is the collection
      // itself, where the home is, or which principal to ask.
      Result<Found> found =
          propfind(place, "0", {kResourceType, kPrincipal, kind.homeSet, kComponents, kSyncToken});
      if (!found) return found.error();
      // Nothing at this place is no failure; the next place is tried.
      if (!*found || (*found)->resources.empty()) continue;
      // Depth "0" asks about the addressed resource alone, so the first entry is the one wanted.
      const Resource& here = (*found)->resources.front();
      if (suits(here, kind)) return collection(kind, here);
      Result<std::string> home = homeOf(here, kind);
      if (!home) return home.error();
      // An empty home means neither the resource nor its principal named one, and the loop goes
      // on.
      if (!home->empty()) return inHome(kind, *home);
    }
    // No principal and no home: the address given is the home.
    return inHome(kind, start);
  }

 private:
  // The answer has two layers: callers test `!found` for a failure and then `!*found` for a server
  // that has nothing there. Dereferencing twice without both tests is invalid.
  Result<Found> propfind(const std::string& path, std::string depth,
                         const std::vector<PropertyName>& properties) {
    const HttpRequest request{"PROPFIND",
                              path,
                              {{"Depth", std::move(depth)}},
                              propfindBody(properties),
                              std::string(kXmlType)};
    Result<HttpResponse> response = client_->send(request);
    if (!response) return response.error();
    // 207 Multi-Status is the success answer to a PROPFIND; any other status counts as nothing
    // found and its body is not read.
    if (response->status != 207) return Found();
    Result<Multistatus> answer = readMultistatus(response->body, response->path);
    if (!answer) return answer.error();
    return Found(std::move(*answer));
  }

  // The home set named at `resource`, or at the principal it names; "" when
  // neither names one.
  Result<std::string> homeOf(const Resource& resource, const CollectionKind& kind) {
    // A home named on the resource itself saves the second request to the principal. Where several
    // homes are given, the first is used.
    if (const Property* home = resource.find(kind.homeSet.qualified());
        home && !home->hrefs.empty()) {
      return home->hrefs.front();
    }
    const Property* principal = resource.find(kPrincipal.qualified());
    if (principal == nullptr || principal->hrefs.empty()) return std::string();
    Result<Found> found = propfind(principal->hrefs.front(), "0", {kind.homeSet});
    if (!found) return found.error();
    // A principal that cannot be read counts as naming no home, so find can still fall back to its
    // next place.
    if (!*found) return std::string();
    for (const Resource& answer : (*found)->resources) {
      const Property* home = answer.find(kind.homeSet.qualified());
      if (home != nullptr && !home->hrefs.empty()) return home->hrefs.front();
    }
    return std::string();
  }

  // The first suitable collection in `home`, else one made there.
  Result<std::unique_ptr<ServerCollection>> inHome(const CollectionKind& kind,
                                                   const std::string& home) {
    // Depth "1" covers the home and its direct members; collections nested deeper are not seen.
    Result<Found> found = propfind(home, "1", {kResourceType, kComponents, kSyncToken});
    if (!found) return found.error();
    if (*found) {
      for (const Resource& resource : (*found)->resources) {
        // The answer to a depth "1" request also lists the home itself, which is passed over.
        // Among the members the server's order decides, as the first that suits is taken.
        if (resource.href != home && suits(resource, kind)) return collection(kind, resource);
      }
    }
    // Reached both when no member suits and when the home gave no readable listing; in the second
    // case the server's reply to the creation request decides.
    return make(kind, home);
  }

  Result<std::unique_ptr<ServerCollection>> make(const CollectionKind& kind,
                                                 const std::string& home) {
    const std::string path = home + std::string(kind.newSegment);
    const bool calendar = &kind == &kCalendar;
    // Calendars have a creation method of their own in CalDAV, while an address book is made by
    // MKCOL with a body that describes it.
    const HttpRequest request{calendar ? "MKCALENDAR" : "MKCOL",
                              path,
                              {},
                              calendar ? mkcalendarBody(kNewName) : mkAddressBookBody(kNewName),
                              std::string(kXmlType)};
    Result<HttpResponse> response = client_->send(request);
    if (!response) return response.error();
    // Only 201 Created counts as made. Any other status becomes a message naming the kind, the
    // home's URL and the unexpected reply.
    if (response->status != 201) {
      return fail("No " + std::string(calendar ? "calendar" : "address book") + " was found at " +
                  client_->urlOf(home) +
                  ", and making one failed: " + unexpected(request, *response).message);
    }
    // The new collection is asked whether it has a sync token, since the creation reply is not
    // examined for one. If it cannot be described, `tokens` is false and the collection is still
    // returned.
    Result<Found> made = propfind(path, "0", {kResourceType, kSyncToken});
    if (!made) return made.error();
    const bool tokens = *made && !(*made)->resources.empty() &&
                        (*made)->resources.front().has(kSyncToken.qualified());
    return std::make_unique<ServerCollection>(client_, kind, path, tokens);
  }

  std::unique_ptr<ServerCollection> collection(const CollectionKind& kind,
                                               const Resource& resource) {
    std::string path = resource.href;
    // Item hrefs are formed by appending to a collection path that ends in '/', and servers may
    // name a collection without it.
    if (path.back() != '/') path += '/';
    return std::make_unique<ServerCollection>(client_, kind, std::move(path),
                                              resource.has(kSyncToken.qualified()));
  }

  // Shared, because the calendar and the address book are both built on this same client after the
  // Finder is gone.
  std::shared_ptr<HttpClient> client_;
};

}  // namespace

Result<Collections> discover(const Account& account) {
  Result<std::unique_ptr<HttpClient>> opened = HttpClient::open(account);
  if (!opened) return opened.error();
  // Ownership moves from the opened result into a shared pointer, leaving `opened` holding null.
  const std::shared_ptr<HttpClient> client = std::move(*opened);
  Finder finder(client);
  Result<std::unique_ptr<ServerCollection>> calendar = finder.find(kCalendar);
  if (!calendar) return calendar.error();
  Result<std::unique_ptr<ServerCollection>> cards = finder.find(kAddressBook);
  if (!cards) return cards.error();
  Collections collections;
  // Both URLs are read before the pointers are moved out below, since the moves leave `calendar`
  // and `cards` holding null.
  collections.calendarUrl = client->urlOf((*calendar)->path());
  collections.cardsUrl = client->urlOf((*cards)->path());
  collections.calendar = std::move(*calendar);
  collections.cards = std::move(*cards);
  return collections;
}

}  // namespace almanor::dav
