#include "planner/sync/collection_sync.h"

#include <algorithm>
#include <utility>

#include "host/core/utf8.h"
#include "host/table/table_space.h"
#include "host/table/write_batch.h"
#include "planner/exchange/folder_import.h"
#include "planner/exchange/uid_digest.h"
#include "planner/sync/local_changes.h"
#include "planner/sync/settings.h"
#include "planner/sync/sync_tables.h"
#include "planner/tables/identity.h"
#include "planner/tables/task_counter.h"

namespace almanor::sync {
namespace {

bool fits(std::string_view text) {
  return characterCount(text) <= static_cast<std::size_t>(tables::kSyncTextSize);
}

// Write batches committed in the order given, so that VAR.DB's counter is
// on disk before the records numbered from it.
Status commitAll(std::vector<table::WriteBatch>& batches) {
  for (table::WriteBatch& batch : batches) {
    if (Status committed = batch.commit(); !committed) return committed;
  }
  return {};
}

}  // namespace

Result<CollectionSync> CollectionSync::open(const RunContext& context, dav::Collection& collection,
                                            Kind kind) {
  auto side = LocalSide::open(context.tables, kind);
  if (!side) return side.error();
  return CollectionSync(context, collection, std::move(*side));
}

void CollectionSync::skip(std::string note) {
  ++context_.summary.skipped;
  context_.summary.notes.push_back(std::move(note));
}

// ---- the server's changes

Result<std::string> CollectionSync::pull() {
  auto token = syncToken(context_.tables, side_.kind());
  if (!token) return token.error();
  auto changes = collection_.changesSince(*token);
  if (!changes) return changes.error();
  received_.clear();
  listing_ = {.whole = changes->whole, .listed = {}, .removed = {}};
  for (const dav::Item& item : changes->changed) listing_.listed.insert(item.href);
  listing_.removed.insert(changes->removed.begin(), changes->removed.end());

  // The TaskNo counter joins the batches where records are numbered.
  std::vector<std::shared_ptr<table::Table>> batched;
  if (side_.kind() == Kind::Calendar) {
    auto counter = context_.tables.open(tables::TaskCounter::kTable);
    if (!counter) return counter.error();
    batched.push_back(std::move(*counter));
  }
  for (const std::string_view file : side_.files()) batched.push_back(side_.table(file));
  std::vector<table::WriteBatch> batches;
  for (const std::shared_ptr<table::Table>& t : batched) {
    auto batch = table::WriteBatch::begin(t);
    if (!batch) return batch.error();
    batches.push_back(std::move(*batch));
  }
  StateChanges state;
  for (const dav::Item& item : changes->changed) {
    if (Status handled = receive(item, state); !handled) return handled.error();
  }
  if (changes->whole) {
    if (Status walked = unlisted(state); !walked) return walked.error();
  }
  for (const std::string& href : changes->removed) {
    for (const ItemState& known : context_.state.atHref(side_.kind(), href)) {
      if (Status handled = removedOnServer(known, state); !handled) return handled.error();
    }
  }
  if (Status retried = retryNotStored(state); !retried) return retried.error();
  if (Status committed = commitAll(batches); !committed) return committed.error();

  auto stateBatch = table::WriteBatch::begin(context_.state.table());
  if (!stateBatch) return stateBatch.error();
  if (Status written = record(state); !written) return written.error();
  if (Status committed = stateBatch->commit(); !committed) return committed.error();
  return changes->token;
}

// After a whole listing: an item kept but no longer listed was removed on
// the server. A listing that holds none of the items synced before is
// another collection (the old one removed and discovery made a new one) or
// one emptied behind a lost token: its silence removes nothing here. What
// this folder knew is forgotten, and every record is sent to it.
Status CollectionSync::unlisted(StateChanges& changes) {
  std::size_t known = 0;
  std::size_t listed = 0;
  Status walked = context_.state.forEach(side_.kind(), [&](const ItemState& item) {
    ++known;
    listed += listing_.listed.contains(item.href) ? 1u : 0u;
    return Status();
  });
  if (!walked) return walked;
  const bool stranger = known > 0 && listed == 0;
  if (stranger) {
    context_.summary.notes.push_back(
        std::string("The server's ") +
        (side_.kind() == Kind::Calendar ? "calendar" : "address book") +
        " holds none of the items synced with it before: nothing is removed here, and its "
        "records are sent to it");
  }
  return context_.state.forEach(side_.kind(), [&](const ItemState& item) {
    if (stranger) {
      changes.erased.push_back(item.uid);
      return Status();
    }
    return listing_.listed.contains(item.href) ? Status() : removedOnServer(item, changes);
  });
}

Status CollectionSync::receive(const dav::Item& item, StateChanges& changes) {
  const std::vector<ItemState> known = context_.state.atHref(side_.kind(), item.href);
  // An item as this folder last wrote or read it, listed again.
  if (!known.empty() &&
      std::ranges::all_of(known, [&](const ItemState& s) { return s.etag == item.etag; })) {
    return {};
  }
  if (!fits(item.href) || !fits(item.etag)) {
    skip("The server's item " + item.href.substr(0, 80) +
         " has a name or version too long to keep");
    return {};
  }
  // An empty answer says nothing of the item: it is not taken for one that
  // now holds nothing, which would take its records along.
  if (item.body.find_first_not_of(" \t\r\n") == std::string::npos) {
    skip("The server's item " + item.href + " is empty");
    return {};
  }
  auto entries = side_.entries(item.body, context_.range);
  if (!entries) {
    skip("The server's item " + item.href + " cannot be read: " + entries.error().message);
    return {};
  }
  // An item is one event, to-do item or card (a recurring event gives
  // several occurrences). Records of several from one item would each be
  // sent back as the whole item, and the first change here would replace
  // the others on the server.
  const auto single = std::ranges::count_if(
      *entries, [](const ServerEntry& e) { return !e.entry.occurrence.has_value(); });
  if (single > 1) {
    skip("The server's item " + item.href + " holds " + std::to_string(single) +
         " entries where an item holds one");
    return {};
  }
  // An item without a UID is named after its href, the same on every run.
  for (ServerEntry& entry : *entries) {
    if (entry.entry.uid.empty()) entry.entry.uid = "sync-" + exchange::sha256Hex(item.href);
  }
  for (const ItemState& old : known) {
    const bool kept = std::ranges::any_of(
        *entries, [&](const ServerEntry& e) { return exchange::storedUid(e.entry) == old.uid; });
    if (!kept) {
      if (Status handled = replaced(old, changes); !handled) return handled;
    }
  }
  for (const ServerEntry& entry : *entries) {
    if (Status stored = storeReceived(item, entry, changes); !stored) return stored;
  }
  return {};
}

Status CollectionSync::storeReceived(const dav::Item& item, const ServerEntry& entry,
                                     StateChanges& changes) {
  const std::string uid = exchange::storedUid(entry.entry);
  if (heldElsewhere(uid, item.href)) {
    skip("The server's item " + item.href + " is not stored: another of its items holds the UID " +
         uid + " too");
    return {};
  }
  const bool occurrence = entry.entry.occurrence.has_value();
  const auto keep = [&](std::string digest) {
    received_.emplace(uid, item.href);
    changes.written.push_back({.kind = side_.kind(),
                               .uid = uid,
                               .href = item.href,
                               .etag = item.etag,
                               .digest = std::move(digest),
                               .occurrence = occurrence});
  };
  auto local = side_.find(uid);
  if (!local) return local.error();
  if (*local) {
    const std::string digest = LocalSide::digest((*local)->file, (*local)->record);
    const std::optional<ItemState> known = context_.state.find(side_.kind(), uid);
    // An occurrence is the server's alone. A change here whose content the
    // server holds already (however each side came to it: a write whose
    // answer was lost) is no conflict, and the record stays as it is.
    if (!occurrence && (!known || known->digest != digest)) {
      if (side_.sameContent(**local, entry, context_.now, context_.range)) {
        keep(digest);
        return {};
      }
      if (Status kept = keepCopy(**local); !kept) return kept;
    }
    if ((*local)->file != entry.file) {
      if (Status removed = (*local)->table->remove((*local)->id); !removed) return removed;
    }
  }
  table::Table& t = *side_.table(entry.file);
  auto stored = exchange::storeEntry(context_.tables, t, entry.entry);
  if (!stored) return stored.error();
  if (stored->how == exchange::StoredEntry::How::Refused) {
    std::string note = "The server's item " + item.href + ": " +
                       exchange::describeEntry(entry.file, entry.entry.record) +
                       " is not stored: " + stored->refusal;
    if (changes.notStored.empty() || changes.notStored.back().first.href != item.href) {
      changes.notStored.emplace_back(item, std::move(note));
    }
    return {};
  }
  if (stored->how != exchange::StoredEntry::How::Unchanged) ++context_.summary.received;
  auto record = t.read(*stored->record);
  if (!record) return record.error();
  keep(LocalSide::digest(entry.file, *record));
  return {};
}

// The items the tables refused, tried once more (a card removed in the
// same run may have held the alias); what is refused again is skipped.
Status CollectionSync::retryNotStored(StateChanges& changes) {
  const auto first = std::exchange(changes.notStored, {});
  for (const auto& [item, note] : first) {
    if (Status handled = receive(item, changes); !handled) return handled;
  }
  for (auto& [item, note] : std::exchange(changes.notStored, {})) skip(std::move(note));
  return {};
}

// Whether another item of the server, still there, holds the UID: one
// stored earlier in this pull, or the one the state keeps when the server
// did not say it went. The first item to hold a UID keeps it, so that two
// items of one UID do not take turns in the record run after run.
bool CollectionSync::heldElsewhere(const std::string& uid, const std::string& href) const {
  if (const auto stored = received_.find(uid); stored != received_.end()) {
    return stored->second != href;
  }
  const std::optional<ItemState> known = context_.state.find(side_.kind(), uid);
  return known && known->href != href && listing_.holds(known->href);
}

// The server's item now holds others than this one (a series that replaced
// an event, an occurrence no longer made): the record goes, kept as a
// conflict copy when it changed here.
Status CollectionSync::replaced(const ItemState& known, StateChanges& changes) {
  auto local = side_.find(known.uid);
  if (!local) return local.error();
  changes.erased.push_back(known.uid);
  if (!*local) return {};
  if (!known.occurrence && LocalSide::digest((*local)->file, (*local)->record) != known.digest) {
    if (Status kept = keepCopy(**local); !kept) return kept;
  }
  return removeLocal(**local);
}

// The server removed the item: its record goes only when it did not change
// here; a changed one loses its state and so is sent again as new.
Status CollectionSync::removedOnServer(const ItemState& known, StateChanges& changes) {
  if (received_.contains(known.uid)) return {};  // it moved to another href
  auto local = side_.find(known.uid);
  if (!local) return local.error();
  changes.erased.push_back(known.uid);
  if (*local &&
      (known.occurrence || LocalSide::digest((*local)->file, (*local)->record) == known.digest)) {
    return removeLocal(**local);
  }
  return {};
}

Status CollectionSync::removeLocal(const LocalRecord& local) {
  if (Status removed = local.table->remove(local.id); !removed) return removed;
  ++context_.summary.removedHere;
  return {};
}

Status CollectionSync::keepCopy(const LocalRecord& local) {
  auto copy = side_.keepConflictCopy(context_.tables, local);
  if (!copy) {
    skip("The local version of " + exchange::describeEntry(local.file, local.record) +
         " cannot be kept: " + copy.error().message);
    return {};
  }
  ++context_.summary.conflicts;
  copies_.push_back(*copy);
  return {};
}

Status CollectionSync::record(const StateChanges& changes) {
  for (const std::string& uid : changes.erased) {
    if (Status erased = context_.state.erase(side_.kind(), uid); !erased) return erased;
  }
  for (const ItemState& written : changes.written) {
    if (Status stored = context_.state.write(written); !stored) return stored;
  }
  return {};
}

// ---- the local changes

Status CollectionSync::push() {
  // The conflict copies the pull made are new records, which the walk finds.
  copies_.clear();
  auto found = findLocalChanges(side_, context_.state);
  if (!found) return found.error();
  std::vector<Refused> refused;
  for (const auto& [place, id] : found->changed) {
    const std::string_view file = side_.files()[place];
    const std::shared_ptr<table::Table>& t = side_.table(file);
    auto read = t->read(id);
    if (!read) return read.error();
    const std::string uid(
        read->at(*t->definition().fieldIndex(tables::kUidField)).text().value_or(""));
    const LocalRecord local{file, t, id, std::move(*read)};
    if (Status sent = send(local, uid, context_.state.find(side_.kind(), uid), refused); !sent)
      return sent;
  }
  // Settled after the walk: what a refusal brings in changes the tables walked.
  for (const Refused& refusal : refused) {
    if (Status settled = settle(refusal); !settled) return settled;
  }
  std::vector<Refused> later;  // refused once more: the next run settles them
  for (const std::string& copy : std::exchange(copies_, {})) {
    if (Status sent = sendRecord(copy, later); !sent) return sent;
  }
  for (const ItemState& known : found->removed) {
    if (Status removed = removeOnServer(known); !removed) return removed;
  }
  return {};
}

std::string CollectionSync::newHref(const std::string& uid) const {
  std::string href = collection_.hrefFor(uid);
  return fits(href) ? href : collection_.hrefFor("sync-" + exchange::sha256Hex(uid));
}

Status CollectionSync::send(const LocalRecord& local, const std::string& uid,
                            const std::optional<ItemState>& known, std::vector<Refused>& refused) {
  auto body = LocalSide::body(local.file, local.record, uid, context_.now);
  if (!body) {
    skip(exchange::describeEntry(local.file, local.record) +
         " cannot be sent: " + body.error().message);
    return {};
  }
  const std::string href = known ? known->href : newHref(uid);
  auto written = collection_.put(href, *body, known ? known->etag : std::string());
  if (!written) return written.error();
  if (!written->done) {
    refused.push_back({uid, href});
    return {};
  }
  std::string etag = written->etag;
  if (etag.empty()) {
    // The server did not say which version it now holds.
    auto fetched = collection_.fetch(href);
    if (!fetched) return fetched.error();
    if (*fetched) etag = (*fetched)->etag;
  }
  ++context_.summary.sent;
  return context_.state.write({.kind = side_.kind(),
                               .uid = uid,
                               .href = href,
                               .etag = fits(etag) ? etag : std::string(),
                               .digest = LocalSide::digest(local.file, local.record),
                               .occurrence = false});
}

Status CollectionSync::sendRecord(const std::string& uid, std::vector<Refused>& refused) {
  auto local = side_.find(uid);
  if (!local) return local.error();
  if (!*local) return {};
  const std::optional<ItemState> known = context_.state.find(side_.kind(), uid);
  if (known && known->digest == LocalSide::digest((*local)->file, (*local)->record)) return {};
  return send(**local, uid, known, refused);
}

// A write the server refused: its version comes in as a change of the
// server's would, then what is still changed here goes out once more. An
// item the server no longer holds is written anew.
Status CollectionSync::settle(const Refused& refusal) {
  auto fetched = collection_.fetch(refusal.href);
  if (!fetched) return fetched.error();
  if (!*fetched) {
    if (Status erased = context_.state.erase(side_.kind(), refusal.uid); !erased) return erased;
    std::vector<Refused> later;  // refused once more: the next run settles it
    return sendRecord(refusal.uid, later);
  }
  StateChanges changes;
  received_.clear();
  listing_ = {};
  if (Status handled = receive(**fetched, changes); !handled) return handled;
  if (Status retried = retryNotStored(changes); !retried) return retried;
  return record(changes);
}

// A record removed here: its item goes from the server, over the version
// last seen. Refused, the server's newer version comes back as a record.
Status CollectionSync::removeOnServer(const ItemState& known) {
  auto local = side_.find(known.uid);
  if (!local) return local.error();
  if (*local) return {};
  // An occurrence removed here is not the server's to hear of.
  if (known.occurrence) return context_.state.erase(side_.kind(), known.uid);
  auto removed = collection_.remove(known.href, known.etag);
  if (!removed) return removed.error();
  if (removed->done) {
    ++context_.summary.removedThere;
    return context_.state.erase(side_.kind(), known.uid);
  }
  auto fetched = collection_.fetch(known.href);
  if (!fetched) return fetched.error();
  if (!*fetched) return context_.state.erase(side_.kind(), known.uid);
  StateChanges changes;
  received_.clear();
  listing_ = {};
  if (Status handled = receive(**fetched, changes); !handled) return handled;
  if (Status retried = retryNotStored(changes); !retried) return retried;
  return record(changes);
}

}  // namespace almanor::sync
