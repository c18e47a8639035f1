/*
 * Answers sync calls from a map of items and a record of when each href last changed. Storing an
 * item or erasing a present one raises one sequence number, which supplies both the item's etag
 * and the number in the sync token. Reads and writes first draw an outcome from the shared call
 * counter, while store() and erase() bypass it.
 */
#include "tests/sync/fake_collection.h"

#include <charconv>
#include <utility>

namespace almanor::testing {
namespace {

Error gone() {
  return fail("The server cannot be reached");
}

}  // namespace

ServerCalls::Outcome ServerCalls::take() {
  ++made;
  // With `allowed` 2 and `lastCarriedOut` set, calls 1 and 2 are answered, call 3 is lost and call
  // 4 is refused.
  if (!allowed || made <= *allowed) return Outcome::Answered;
  return lastCarriedOut && made == *allowed + 1 ? Outcome::Lost : Outcome::Refused;
}

std::string FakeCollection::token() const {
  return "epoch" + std::to_string(epoch_) + ":" + std::to_string(sequence_);
}

void FakeCollection::changed(const std::string& href) {
  changedAt_[href] = ++sequence_;
}

Result<dav::Changes> FakeCollection::changesSince(const std::string& token) {
  if (calls_.take() != ServerCalls::Outcome::Answered) return gone();
  const std::string epoch = "epoch" + std::to_string(epoch_) + ":";
  int since = 0;
  // "epoch0:5" gives 5 while the epoch is 0; after forgetTokens() the prefix no longer matches and
  // everything is listed, as for an empty token.
  const bool known =
      token.starts_with(epoch) &&
      std::from_chars(token.data() + epoch.size(), token.data() + token.size(), since).ec ==
          std::errc();
  dav::Changes changes{.changed = {}, .removed = {}, .token = this->token(), .whole = !known};
  for (const auto& [href, at] : changedAt_) {
    if (known && at <= since) continue;
    const auto item = items_.find(href);
    if (item != items_.end()) {
      changes.changed.push_back(item->second);
    } else if (known) {
      // Erased hrefs keep their entry in changedAt_, which is how a removal is noticed; a whole
      // listing just omits them.
      changes.removed.push_back(href);
    }
  }
  return changes;
}

Result<std::optional<dav::Item>> FakeCollection::fetch(const std::string& href) {
  if (calls_.take() != ServerCalls::Outcome::Answered) return gone();
  const auto item = items_.find(href);
  if (item == items_.end()) return std::optional<dav::Item>();
  return std::optional<dav::Item>(item->second);
}

Result<dav::Written> FakeCollection::put(const std::string& href, const std::string& body,
                                         const std::string& etag) {
  const ServerCalls::Outcome call = calls_.take();
  if (call == ServerCalls::Outcome::Refused) return gone();
  // The hook is cleared before it runs, so it fires once, and the lookup below sees what it wrote.
  if (beforeWrite) std::exchange(beforeWrite, nullptr)();
  const auto item = items_.find(href);
  // An empty etag means create, which requires that the href is absent.
  const bool current =
      etag.empty() ? item == items_.end() : item != items_.end() && item->second.etag == etag;
  if (current) {
    store(href, body);
    ++writes_;
  }
  // The write above stays in place although the caller gets an error.
  if (call == ServerCalls::Outcome::Lost) return gone();
  if (!current) return dav::Written{};
  return dav::Written{.done = true, .etag = items_.at(href).etag};
}

Result<dav::Written> FakeCollection::remove(const std::string& href, const std::string& etag) {
  const ServerCalls::Outcome call = calls_.take();
  if (call == ServerCalls::Outcome::Refused) return gone();
  if (beforeWrite) std::exchange(beforeWrite, nullptr)();
  const auto item = items_.find(href);
  // Removing an absent item succeeds but is not counted as a write.
  const bool current = item == items_.end() || item->second.etag == etag;
  if (current && item != items_.end()) {
    erase(href);
    ++writes_;
  }
  if (call == ServerCalls::Outcome::Lost) return gone();
  return dav::Written{.done = current, .etag = ""};
}

std::string FakeCollection::hrefFor(const std::string& uid) const {
  return dav::itemHref(path_, uid, extension_);
}

void FakeCollection::store(const std::string& href, const std::string& body) {
  // The sequence must rise first, since the etag is made from it: the first item stored gets "v1"
  // in quotes.
  changed(href);
  items_[href] = {.href = href, .etag = "\"v" + std::to_string(sequence_) + "\"", .body = body};
}

void FakeCollection::erase(const std::string& href) {
  const std::string gone = href;  // `href` may be the key erased
  if (items_.erase(gone) > 0) changed(gone);
}

}  // namespace almanor::testing
