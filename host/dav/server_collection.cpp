/*
 * Reads and writes the items of one calendar or address book on the server. Reading starts in
 * changesSince, which asks for what changed after a token or, where none can be used, has whole
 * list everything. Both pass their items to withBodies, which gets absent bodies in batches and
 * turns to fetch for those a batch left out. Writing goes through put and remove, which use ETags
 * to make a request conditional. Hrefs are compared as canonical strings throughout, so path_ must
 * be canonical too and end in a slash.
 */
#include "host/dav/server_collection.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <algorithm>
#include <set>
#include <utility>

#include "host/dav/href.h"
#include "host/dav/multistatus.h"

namespace almanor::dav {
namespace {

constexpr PropertyName kGetEtag{kDav, "getetag"};
constexpr PropertyName kResourceType{kDav, "resourcetype"};
constexpr PropertyName kSyncToken{kDav, "sync-token"};
// Items asked for in one multiget.
constexpr std::size_t kBatch = 100;

bool success(int status) {
  return status >= 200 && status < 300;
}

bool gone(int status) {
  return status == 404 || status == 410;
}

// A server that no longer knows a sync token says so with this
// precondition, in a 403 or a 409.
bool tokenRefused(const HttpResponse& response) {
  // The status alone is not enough: a 403 without the precondition's name may be a plain refusal
  // of access, and must stay an error instead of starting a full listing.
  return (response.status == 403 || response.status == 409) &&
         response.body.find("valid-sync-token") != std::string::npos;
}

// Sends `request`, whose answer must be a multistatus.
Result<Multistatus> askFor(HttpClient& client, const HttpRequest& request) {
  Result<HttpResponse> response = client.send(request);
  if (!response) return response.error();
  if (response->status != 207) return unexpected(request, *response);
  // Uses the path that answered, which after a redirect differs from the one requested, as the
  // base for relative hrefs.
  return readMultistatus(response->body, response->path);
}

}  // namespace

// The two kinds hold all that differs between calendars and address books, so the class needs no
// branches for them. The values are given by position and must keep the order of CollectionKind's
// fields; the data name serves both to ask for a body and to find it in the answer.
const CollectionKind kCalendar{{kCalDav, "calendar"},
                               {kCalDav, "calendar-home-set"},
                               {kCalDav, "calendar-data"},
                               {kCalDav, "calendar-multiget"},
                               "/.well-known/caldav",
                               "text/calendar; charset=utf-8",
                               ".ics",
                               "almanor-calendar/"};
const CollectionKind kAddressBook{{kCardDav, "addressbook"},
                                  {kCardDav, "addressbook-home-set"},
                                  {kCardDav, "address-data"},
                                  {kCardDav, "addressbook-multiget"},
                                  "/.well-known/carddav",
                                  "text/vcard; charset=utf-8",
                                  ".vcf",
                                  "almanor-cards/"};

// With tokens false no sync token is ever stored or used, and each changesSince lists the whole
// collection.
ServerCollection::ServerCollection(std::shared_ptr<HttpClient> client, const CollectionKind& kind,
                                   std::string path, bool tokens)
    : client_(std::move(client)), kind_(kind), path_(std::move(path)), tokens_(tokens) {}

// The result depends on the UID and the collection alone, so an item is found again under the same
// name later. Changing the rule for plain names would give items already on the server a second
// href.
std::string ServerCollection::hrefFor(const std::string& uid) const {
  // Servers keep items as files: a UID that would not make a plain file
  // name (a slash, a leading dot, a control character, a great length)
  // names its item by its digest instead, the same for the same UID.
  constexpr std::size_t kLongest = 128;
  const bool plain =
      !uid.empty() && uid.size() <= kLongest && uid.front() != '.' &&
      std::none_of(uid.begin(), uid.end(), [](char c) {
        // The cast matters where char is signed: bytes of UTF-8 text above 0x7F would be negative
        // there and count as control characters.
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
      });
  if (plain) return itemHref(path_, uid, kind_.extension);
  const QByteArray digest = QCryptographicHash::hash(
      QByteArray(uid.data(), static_cast<qsizetype>(uid.size())), QCryptographicHash::Sha256);
  // Keeps 40 of the 64 hex digits of the SHA-256 digest, so the name is always 44 characters
  // before the extension. A UID such as "a/b" ends up here, "a-b" does not.
  return itemHref(path_, "uid-" + digest.toHex().left(40).toStdString(), kind_.extension);
}

Result<Changes> ServerCollection::changesSince(const std::string& token) {
  // An empty token is the state before the first sync, and also what is left when the server gave
  // none.
  if (!tokens_ || token.empty()) return whole();
  Changes changes;
  std::vector<Item> changed;
  std::string from = token;
  // A server may answer in parts: a 507 for the collection itself says
  // more follows from the token it gave.
  for (bool more = true; more;) {
    more = false;
    // Asks for the bodies along with the ETags. A server that leaves them out costs no failure:
    // those items have an empty body, and withBodies gets them afterwards.
    const HttpRequest request{"REPORT",
                              path_,
                              {{"Depth", "0"}},
                              syncCollectionBody(from, {kGetEtag, kind_.data}),
                              std::string(kXmlType)};
    Result<HttpResponse> response = client_->send(request);
    if (!response) return response.error();
    // Returns the full listing in place of everything collected so far, even when the refusal
    // comes after some parts were read.
    if (tokenRefused(*response)) return whole();
    if (response->status != 207) return unexpected(request, *response);
    Result<Multistatus> answer = readMultistatus(response->body, response->path);
    if (!answer) return answer.error();
    for (const Resource& resource : answer->resources) {
      if (resource.href == path_) {
        // The entry for the collection itself is no item. It matters only for its status, where
        // 507 asks for another round.
        more = resource.status == 507;
      } else if (!holds(resource.href)) {
        continue;  // a collection inside this one, or what is not this one's
      } else if (gone(resource.status)) {
        changes.removed.push_back(resource.href);
      } else if (resource.has(kGetEtag.qualified())) {
        // The ETag is trimmed, but the body is kept exactly as sent.
        changed.push_back({resource.href, resource.value(kGetEtag.qualified()),
                           resource.text(kind_.data.qualified())});
      }
    }
    // Asking again from the same token would bring the same part, and the loop would never end.
    // From T1, a partial answer must carry some other token, say T2, for the next round.
    if (more && (answer->syncToken.empty() || answer->syncToken == from)) {
      return fail("The server gave a partial answer without a new sync token");
    }
    // Each part overwrites the token, so the caller gets the one from the last part, which covers
    // all of them.
    changes.token = answer->syncToken;
    from = answer->syncToken;
  }
  Result<std::vector<Item>> items = withBodies(std::move(changed));
  if (!items) return items.error();
  changes.changed = std::move(*items);
  return changes;
}

// An item of this collection: a resource right inside its path. A server
// that names others (another collection, another host's path) is not
// followed there, so that nothing outside is written or removed.
bool ServerCollection::holds(const std::string& href) const {
  // With path_ "/cal/", "/cal/x.ics" is held; "/cal/" itself fails the size test and "/cal/sub/"
  // the search for a further slash. Without the closing slash in path_, "/calendar2" would match
  // "/cal" as well.
  return href.size() > path_.size() && href.starts_with(path_) &&
         href.find('/', path_.size()) == std::string::npos;
}

// Lists the members with their ETags at Depth 1 and then has withBodies get the content. The token
// comes from the same answer, before any body is read, so a change made meanwhile shows up again
// in the next sync instead of being missed.
Result<Changes> ServerCollection::whole() {
  const HttpRequest request{"PROPFIND",
                            path_,
                            {{"Depth", "1"}},
                            propfindBody({kGetEtag, kResourceType, kSyncToken}),
                            std::string(kXmlType)};
  Result<Multistatus> answer = askFor(*client_, request);
  if (!answer) return answer.error();
  Changes changes;
  // Marks the list as complete. Nothing is put in removed here, so a caller finds deletions by
  // what the list no longer holds.
  changes.whole = true;
  std::vector<Item> listed;
  for (const Resource& resource : answer->resources) {
    if (resource.href == path_) {
      if (tokens_) changes.token = resource.value(kSyncToken.qualified());
    } else if (holds(resource.href) && resource.has(kGetEtag.qualified())) {
      // The empty body is the sign for withBodies that the content still has to be asked for.
      listed.push_back({resource.href, resource.value(kGetEtag.qualified()), ""});
    }
  }
  Result<std::vector<Item>> items = withBodies(std::move(listed));
  if (!items) return items.error();
  changes.changed = std::move(*items);
  return changes;
}

// Returns the items with their bodies, those that had one first, so the order of the input is not
// kept. With 250 bodies absent it sends reports for 100, 100 and 50 items.
Result<std::vector<Item>> ServerCollection::withBodies(std::vector<Item> items) {
  std::vector<Item> complete;
  std::vector<Item> missing;
  for (Item& item : items) (item.body.empty() ? missing : complete).push_back(std::move(item));
  for (std::size_t start = 0; start < missing.size(); start += kBatch) {
    const std::size_t end = std::min(missing.size(), start + kBatch);
    std::vector<std::string> hrefs;
    for (std::size_t i = start; i < end; ++i) hrefs.push_back(missing[i].href);
    const HttpRequest request{"REPORT",
                              path_,
                              {{"Depth", "1"}},
                              multigetBody(kind_.multiget, {kGetEtag, kind_.data}, hrefs),
                              std::string(kXmlType)};
    Result<Multistatus> answer = askFor(*client_, request);
    if (!answer) return answer.error();
    const std::set<std::string> asked(hrefs.begin(), hrefs.end());
    std::set<std::string> answered;
    for (const Resource& resource : answer->resources) {
      const std::string body = resource.text(kind_.data.qualified());
      // An entry without a body counts as unanswered and is fetched singly below; an href that was
      // not asked for is ignored.
      if (body.empty() || asked.count(resource.href) == 0) continue;
      answered.insert(resource.href);
      // Takes the ETag from this answer and not from the listing, so that it belongs to the body
      // beside it even if the item changed in between.
      complete.push_back({resource.href, resource.value(kGetEtag.qualified()), body});
    }
    // What the report left out, one by one; an item gone meanwhile is gone.
    for (const std::string& href : hrefs) {
      if (answered.count(href) != 0) continue;
      Result<std::optional<Item>> item = fetch(href);
      if (!item) return item.error();
      // An empty optional means that the item was deleted since the listing, and it is left out.
      if (*item) complete.push_back(std::move(**item));
    }
  }
  return complete;
}

// Three outcomes: the item, an empty optional when the server answers 404 or 410, and an error for
// anything else but a 200. A relative href is resolved against the collection.
Result<std::optional<Item>> ServerCollection::fetch(const std::string& given) {
  const std::string href = canonicalHref(given, path_);
  const HttpRequest request{"GET", href, {}, "", ""};
  Result<HttpResponse> response = client_->send(request);
  if (!response) return response.error();
  if (gone(response->status)) return std::optional<Item>();
  if (response->status != 200) return unexpected(request, *response);
  std::string etag = response->etag;
  // Some servers send no ETag header with a GET, so the version is then asked for as a property.
  if (etag.empty()) {
    Result<std::string> asked = etagOf(href);
    if (!asked) return asked.error();
    etag = std::move(*asked);
  }
  return std::optional<Item>(Item{href, std::move(etag), std::move(response->body)});
}

// Without an ETag the write may only create: If-None-Match with "*" fails when the item exists.
// With one it may only replace that very version.
Result<Written> ServerCollection::put(const std::string& given, const std::string& body,
                                      const std::string& etag) {
  const std::string href = canonicalHref(given, path_);
  const HttpRequest request{
      "PUT",
      href,
      {etag.empty() ? std::pair<std::string, std::string>("If-None-Match", "*")
                    : std::pair<std::string, std::string>("If-Match", etag)},
      body,
      std::string(kind_.contentType)};
  Result<HttpResponse> response = client_->send(request);
  if (!response) return response.error();
  // The condition did not hold: the item exists already or has changed. This is an expected
  // outcome, so it is returned as a value and not as an error.
  if (response->status == 412) return Written{};
  if (!success(response->status)) return unexpected(request, *response);
  // A server may leave the ETag out of its answer to a PUT; the caller needs it for the next
  // conditional write, so it is then asked for with a further request.
  if (!response->etag.empty()) return Written{true, response->etag};
  Result<std::string> asked = etagOf(href);
  if (!asked) return asked.error();
  return Written{true, std::move(*asked)};
}

Result<Written> ServerCollection::remove(const std::string& given, const std::string& etag) {
  HttpRequest request{"DELETE", canonicalHref(given, path_), {}, "", ""};
  // Without an ETag the deletion is unconditional and removes whatever version is there.
  if (!etag.empty()) request.headers.emplace_back("If-Match", etag);
  Result<HttpResponse> response = client_->send(request);
  if (!response) return response.error();
  if (response->status == 412) return Written{};
  // An item already gone counts as removed, so a deletion can be repeated after its first answer
  // was lost.
  if (!success(response->status) && !gone(response->status)) {
    return unexpected(request, *response);
  }
  return Written{true, ""};
}

// Asks for the one property at Depth 0, which is the resource alone. The href must be canonical,
// as fetch and put make it, because it is compared with those in the answer.
Result<std::string> ServerCollection::etagOf(const std::string& href) {
  const HttpRequest request{
      "PROPFIND", href, {{"Depth", "0"}}, propfindBody({kGetEtag}), std::string(kXmlType)};
  Result<Multistatus> answer = askFor(*client_, request);
  if (!answer) return answer.error();
  for (const Resource& resource : answer->resources) {
    if (resource.href == href) return resource.value(kGetEtag.qualified());
  }
  return fail("The server gave no version (ETag) of " + href);
}

}  // namespace almanor::dav
