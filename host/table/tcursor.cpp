/*
 * Moves through the records of one shared open table while holding back at most one unwritten
 * change. Setting a field or inserting a record fills State::pending, and moves, searches,
 * sorting, post, endEdit and close run State::write first, so the change is stored before the
 * cursor leaves its record. Deleting and emptying drop it instead. Reads go through State::record,
 * which shows the stored record with the pending change on top. A failed write keeps the change
 * pending and the cursor where it is.
 */
#include "host/table/tcursor.h"

#include <algorithm>

#include "host/table/field_codec.h"
#include "host/table/record_changes.h"
#include "host/table/table_space.h"
#include "host/table/table_writer.h"

namespace almanor::table {

struct TCursor::State {
  // Not owned: sortTo makes its destination through it, so the space must still live then.
  TableSpace* space = nullptr;
  std::shared_ptr<Table> table;
  // Nothing when the table had no record to stand on; a new record gets its id here only once it
  // is written.
  std::optional<RecordId> current;
  bool edit = false;
  bool eot = false;
  bool bot = false;
  // The current record with changes not yet written; for a new record the
  // place it goes (after `newAfter`, 0 for the start, else by its key).
  std::optional<Record> pending;
  // True only while `pending` is set; the two are cleared together.
  bool pendingNew = false;
  std::optional<RecordId> newAfter;
  // A pending change of a stored record: the record as it was read when the
  // change began. Only the fields changed since then are written.
  Record readBefore;
  // The last record read, valid while the table's generation stays; and the
  // record as the cursor shows it while a change is pending.
  mutable std::optional<Record> cached;
  // Both the id and the generation must match for `cached` to be used, so a move or a change of
  // the table forces a new read.
  mutable RecordId cachedId = 0;
  mutable std::uint64_t cachedGeneration = 0;
  mutable Record shown;

  const TableDef& def() const { return table->definition(); }

  // Does nothing without a pending change, so callers run it freely before any move.
  Status write() {
    if (!pending) return {};
    if (pendingNew) {
      auto id = table->insert(*pending, def().keyed() ? std::nullopt : newAfter);
      if (!id) return id.error();
      current = *id;
    } else {
      // `current` is set here: setField marks a change begun without a current record as new.
      if (auto s = writeChanges(*table, *current, readBefore, *pending); !s) return s.error();
    }
    // Reached only after a successful write; on an error the change stays pending and a later call
    // tries again.
    pending.reset();
    pendingNew = false;
    return {};
  }

  // The current record as stored, read again only after a change.
  Result<const Record*> stored() const {
    // Without a current record the cursor shows a blank one, with a slot for each field, so
    // reading a field of an empty table gives an empty value and no error.
    if (!current) {
      cached = Record(def().fields.size());
      cachedId = 0;
      return &*cached;
    }
    if (!cached || cachedId != *current || cachedGeneration != table->generation()) {
      auto read = table->read(*current);
      if (!read) return read.error();
      cached = std::move(*read);
      cachedId = *current;
      cachedGeneration = table->generation();
    }
    return &*cached;
  }

  // The current record as it stands, pending changes included (laid over
  // what others wrote since the change began); stays valid until the next
  // change of the cursor or the table.
  Result<const Record*> record() const {
    if (pending && pendingNew) return &*pending;
    auto now = stored();
    if (!pending) return now;
    if (!now) return &*pending;  // gone meanwhile: writing it will say so
    // Read as {1, 2}, changed to {5, 2} and meanwhile stored by another cursor as {1, 9}, the
    // record shows as {5, 9}. It is kept in a member because the caller gets a pointer to it.
    shown = mergeChanges(readBefore, *pending, **now);
    return &shown;
  }

  // Standing on a record clears both flags, even on the first or last one: they are set by a step
  // that finds no neighbour. With no record both are set.
  void placeAt(std::optional<RecordId> id) {
    current = id;
    eot = bot = !id;
  }

  // One record on or back; at either end sets eot or bot and answers false.
  bool step(bool forward) {
    // A failed write also answers false but leaves eot and bot alone; a caller who needs the error
    // writes first, as scan does.
    if (!write()) return false;
    const auto id = !current  ? std::nullopt
                    : forward ? table->next(*current)
                              : table->prior(*current);
    // `current` stays on the last or first record, so a step past the end still leaves a record to
    // read.
    if (!id) {
      (forward ? eot : bot) = true;
      return false;
    }
    current = id;
    eot = bot = false;
    return true;
  }

  Result<std::size_t> fieldIndex(std::string_view name) const {
    if (auto i = def().fieldIndex(name)) return *i;
    return fail("The table " + table->fileName() + " has no field named " + std::string(name));
  }
};

namespace {

Error notOpen() {
  return fail("The table cursor is not open");
}

}  // namespace

// A destructor has no way to report an error; call close() first where the outcome of the last
// write matters.
TCursor::~TCursor() {
  if (isOpen()) (void)close();
}

// These are defined here and not in the header because unique_ptr needs the complete State to
// destroy it.
TCursor::TCursor() = default;
TCursor::TCursor(TCursor&&) noexcept = default;

// The table held so far is closed first, which writes its pending change, before the other
// cursor's state takes its place.
TCursor& TCursor::operator=(TCursor&& other) noexcept {
  if (this != &other) {
    if (isOpen()) (void)close();
    s_ = std::move(other.s_);
  }
  return *this;
}

Status TCursor::open(TableSpace& space, std::string_view fileName) {
  // The old table goes first: if its pending change can't be written the cursor stays on it, but
  // if the new table then fails to open the cursor is left closed.
  if (isOpen()) {
    if (Status closed = close(); !closed) return closed;
  }
  auto table = space.open(fileName);
  if (!table) return table.error();
  auto state = std::make_unique<State>();
  state->space = &space;
  state->table = std::move(*table);
  state->placeAt(state->table->first());
  s_ = std::move(state);
  return {};
}

bool TCursor::isOpen() const {
  return s_ && s_->table;
}

Status TCursor::close() {
  if (!isOpen()) return {};
  // The state is dropped only after the write succeeds, so a failed close leaves the cursor open
  // with its change.
  if (Status written = s_->write(); !written) return written;
  s_.reset();
  return {};
}

// The empty definition is static, so the reference stays valid for a closed cursor too.
const TableDef& TCursor::definition() const {
  static const TableDef kNone;
  return isOpen() ? s_->def() : kNone;
}

// Whoever keeps this pointer keeps the table open after the cursor has closed, and writeNewTable
// refills a table in place only when it is the sole holder.
std::shared_ptr<Table> TCursor::table() const {
  return isOpen() ? s_->table : nullptr;
}

Status TCursor::edit() {
  if (!isOpen()) return notOpen();
  s_->edit = true;
  return {};
}

Status TCursor::endEdit() {
  if (!isOpen()) return notOpen();
  if (Status written = s_->write(); !written) return written;
  s_->edit = false;
  return {};
}

bool TCursor::isEdit() const {
  return isOpen() && s_->edit;
}

Status TCursor::post() {
  if (!isOpen()) return notOpen();
  return s_->write();
}

Result<Value> TCursor::field(std::string_view name) const {
  if (!isOpen()) return notOpen();
  auto index = s_->fieldIndex(name);
  if (!index) return index.error();
  auto record = s_->record();
  if (!record) return record.error();
  return (**record)[*index];
}

Status TCursor::setField(std::string_view name, const Value& value) {
  if (!isOpen()) return notOpen();
  if (!s_->edit) return fail("The table " + s_->table->fileName() + " is not in edit mode");
  auto index = s_->fieldIndex(name);
  if (!index) return index.error();
  // The value is fitted to the field before a change begins, so a refused value leaves nothing
  // pending.
  auto fitted = conform(s_->def().fields[*index], value);
  if (!fitted) return fitted.error();
  // The first change since the last write takes the snapshot; later ones must not renew it, or the
  // fields changed earlier would look unchanged and not be written.
  if (!s_->pending) {
    auto record = s_->record();
    if (!record) return record.error();
    s_->pending = **record;
    s_->readBefore = **record;
    s_->pendingNew = !s_->current;  // typing into an empty table makes a record
    s_->newAfter.reset();
  }
  (*s_->pending)[*index] = std::move(*fitted);
  return {};
}

Status TCursor::empty() {
  if (!isOpen()) return notOpen();
  // The change is dropped, not written, since its record is about to be removed with the others.
  s_->pending.reset();
  s_->pendingNew = false;
  if (Status cleared = s_->table->clear(); !cleared) return cleared;
  s_->placeAt(std::nullopt);
  return {};
}

Status TCursor::insertAfterRecord() {
  if (!isOpen()) return notOpen();
  if (!s_->edit) return fail("The table " + s_->table->fileName() + " is not in edit mode");
  // Writing first also makes an earlier new record current, so two calls in a row give two
  // records, the second placed after the first.
  if (Status written = s_->write(); !written) return written;
  s_->pending = Record(s_->def().fields.size());
  s_->pendingNew = true;
  // Used only by an unkeyed table; write() lets a keyed one place the record by its key.
  s_->newAfter = s_->current.value_or(0);
  s_->eot = s_->bot = false;
  return {};
}

Status TCursor::deleteRecord() {
  if (!isOpen()) return notOpen();
  if (s_->pendingNew) {  // never written: nothing to remove
    s_->pending.reset();
    s_->pendingNew = false;
    // `current` still names the record the new one was to follow, so the cursor is back on it.
    s_->placeAt(s_->current);
    return {};
  }
  if (!s_->current) return fail("The table " + s_->table->fileName() + " has no record to delete");
  // Both neighbours are looked up before the removal, while the record still has a place in the
  // table.
  const std::optional<RecordId> next = s_->table->next(*s_->current);
  const std::optional<RecordId> prior = s_->table->prior(*s_->current);
  if (Status removed = s_->table->remove(*s_->current); !removed) return removed;
  s_->pending.reset();
  // Of records 5, 6 and 7, deleting 7 makes 6 current with eot set and bot clear; deleting a
  // table's only record sets both.
  s_->current = next ? next : prior;
  s_->eot = !next;
  s_->bot = !s_->current;
  return {};
}

// False also when the pending change can't be written. A search without a match leaves the cursor
// where it was, as in the three locate methods below.
bool TCursor::qlocate(const Value& value) {
  if (!isOpen() || !s_->write()) return false;
  const auto id = s_->table->seek(value);
  if (id) s_->placeAt(id);
  return id.has_value();
}

bool TCursor::locate(std::string_view name, const Value& value) {
  if (!isOpen() || !s_->write()) return false;
  const auto index = s_->def().fieldIndex(name);
  const auto id = index ? s_->table->find(*index, value) : std::nullopt;
  if (id) s_->placeAt(id);
  return id.has_value();
}

bool TCursor::locatePattern(std::string_view name, std::string_view pattern) {
  if (!isOpen() || !s_->write()) return false;
  const auto index = s_->def().fieldIndex(name);
  const auto id = index ? s_->table->findPattern(*index, pattern) : std::nullopt;
  if (id) s_->placeAt(id);
  return id.has_value();
}

bool TCursor::locateNextPattern(std::string_view name, std::string_view pattern) {
  if (!isOpen() || !s_->write() || !s_->current) return false;
  const auto index = s_->def().fieldIndex(name);
  // Passing the current record makes the search go on from it instead of from the start.
  const auto id = index ? s_->table->findPattern(*index, pattern, s_->current) : std::nullopt;
  if (id) s_->placeAt(id);
  return id.has_value();
}

Status TCursor::home() {
  if (!isOpen()) return notOpen();
  if (Status written = s_->write(); !written) return written;
  s_->placeAt(s_->table->first());
  return {};
}

Status TCursor::end() {
  if (!isOpen()) return notOpen();
  if (Status written = s_->write(); !written) return written;
  s_->placeAt(s_->table->last());
  return {};
}

bool TCursor::nextRecord() {
  return isOpen() && s_->step(true);
}
bool TCursor::priorRecord() {
  return isOpen() && s_->step(false);
}

// A closed cursor is at both ends, so a loop that runs until eot() ends at once.
bool TCursor::eot() const {
  return !isOpen() || s_->eot;
}
bool TCursor::bot() const {
  return !isOpen() || s_->bot;
}

bool TCursor::isEmpty() const {
  return !isOpen() || (!s_->pendingNew && !s_->table->first());
}

// An unwritten new record counts: 5 stored records and one pending give 6.
std::int64_t TCursor::nRecords() const {
  if (!isOpen()) return 0;
  return s_->table->count() + (s_->pendingNew ? 1 : 0);
}

std::int64_t TCursor::recNo() const {
  if (!isOpen()) return 0;
  const std::int64_t at = s_->current ? s_->table->positionOf(*s_->current) : 0;
  // A new record pending after the third counts as the fourth; on an empty table it is the first.
  return at + (s_->pendingNew ? 1 : 0);
}

Status TCursor::moveToRecNo(std::int64_t n) {
  if (!isOpen()) return notOpen();
  if (Status written = s_->write(); !written) return written;
  const auto id = s_->table->atPosition(n);
  if (!id)
    return fail("The table " + s_->table->fileName() + " has no record " + std::to_string(n));
  s_->placeAt(id);
  return {};
}

Status TCursor::scan(const std::function<bool(const TCursor&)>& condition,
                     const std::function<Status(TCursor&)>& body) {
  if (Status started = home(); !started) return started;
  while (s_->current) {
    if (condition(*this)) {
      if (Status done = body(*this); !done) return done;
    }
    // nextRecord() answers false for a failed write as well as for the end, so writing here keeps
    // the error from passing as a finished scan.
    if (Status written = s_->write(); !written) return written;
    if (!nextRecord()) break;
  }
  return {};
}

Status TCursor::sortTo(std::string_view destFile, const std::vector<SortField>& fields) {
  if (!isOpen()) return notOpen();
  if (Status written = s_->write(); !written) return written;
  std::vector<std::pair<std::size_t, bool>> order;
  for (const SortField& f : fields) {
    auto index = s_->fieldIndex(f.name);
    if (!index) return index.error();
    order.emplace_back(*index, f.descending);
  }
  std::vector<Record> records;
  if (Status read = s_->table->forEach([&](RecordId, const Record& r) {
        records.push_back(r);
        return Status();
      });
      !read) {
    return read;
  }
  // Stable, so records equal in the sort fields keep their table order: (2, a), (1, b), (2, c)
  // sorted descending on the first field gives (2, a), (2, c), (1, b).
  std::stable_sort(records.begin(), records.end(), [&](const Record& a, const Record& b) {
    for (const auto& [i, descending] : order) {
      const auto c = compare(a[i], b[i]);
      if (c != 0) return descending ? c > 0 : c < 0;
    }
    return false;
  });
  TableDef sorted = s_->def();
  // Without a key the new table keeps the order of `records`.
  sorted.keyFields = 0;
  for (FieldDef& field : sorted.fields) field.required = false;  // a scratch copy
  return writeNewTable(*s_->space, destFile, sorted, records);
}

}  // namespace almanor::table
