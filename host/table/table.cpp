/*
 * Keeps one table file open and serves its records by rowid, in the order of their keys or
 * positions. Table's methods work through Impl, which holds the connection, the statements
 * prepared once and the two walks behind next() and prior(). A change to records stops the walks,
 * begins a transaction, runs its statements and ends in committed(), which sets the count, raises
 * the generation and tells the space. Returning early leaves the transaction uncommitted, and its
 * destructor undoes the write. Shared statements are reset after use, so that they hold no read of
 * the file open.
 */
#include "host/table/table.h"

#include <sqlite3.h>

#include "host/core/utf8.h"
#include "host/table/field_codec.h"
#include "host/table/order_key.h"
#include "host/table/pattern.h"
#include "host/table/sql_statement.h"
#include "host/table/sql_transaction.h"
#include "host/table/table_file.h"
#include "host/table/table_schema.h"
#include "host/table/table_space.h"

namespace almanor::table {
namespace {

// Positions longer than this are rewritten (all of them) to keep steps cheap.
constexpr std::size_t kLongestPosition = 64;

std::string placeholders(std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += i == 0 ? "?" : ", ?";
  return out;
}

}  // namespace

// The state behind a Table. `file` is declared before the statements, so it is destroyed after
// them: SQLite does not close a connection whose statements are still unfinalised.
struct Table::Impl {
  OpenedTableFile file;
  std::string fileName;
  std::filesystem::path path;
  TableSpace* space = nullptr;
  // `space` is followed only while this can be locked, so a table that outlives its space tells
  // nobody.
  std::weak_ptr<TableSpace*> spaceAlive;
  mutable std::optional<std::int64_t> count;
  // Raised by committed(), adopt() and renewAfterRollback(). A walk that noted a lower number
  // stands on an outdated row, which is not used.
  std::uint64_t generation = 0;
  Stamp stamp;

  mutable sql::Statement first, last, contains, countAll, positionOf, atPosition, read, seek, keyOf,
      keyAfter, idAfter, insertRecord, updateRecord, deleteRecord;

  // A statement walking the records in table order (forward or backward)
  // from one record on, reading each record's fields with its id. While the
  // table is unchanged it stands on the row it gave last: the next step from
  // that row, and the read of it, cost one step of it. Any write stops it,
  // so no commit happens while it holds its read of the file.
  struct Walk {
    sql::Statement statement;
    std::optional<RecordId> at;
    std::uint64_t generation = 0;
    void stop() {
      if (std::exchange(at, std::nullopt)) statement.reset();
    }
  };
  mutable Walk forward, backward;

  const TableDef& def() const { return file.definition; }
  sql::Connection& db() { return file.connection; }
  const sql::Connection& db() const { return file.connection; }

  // Builds the statements for the definition as it now stands, so it runs again after adopt() adds
  // columns. `order` is the SQL expression that sorts the records, and `orderOf` its value for the
  // record with id ?1. For an id not in the table that value is NULL and no comparison with it
  // holds, so the walks find no row and positionOf counts 0.
  Status prepare() {
    const TableDef& d = def();
    const std::string cols = fieldColumns(d);
    const std::string order = orderExpression(d);
    const std::string orderOf = "(SELECT " + order + " FROM records WHERE rowid = ?1)";
    const std::size_t n = d.fields.size();
    std::string sets;
    for (std::size_t i = 0; i < n; ++i) {
      // The fields take ?1 to ?n and the id ?n+1: with three fields, the id is ?4.
      sets += (i > 0 ? ", " : "") + quotedName(d.fields[i].name) + " = ?" + std::to_string(i + 1);
    }
    // An unkeyed table stores the position as one more column after the fields; insertAt() binds
    // it at n + 1.
    const std::string insertColumns = d.keyed() ? cols : cols + ", " + quotedName(kPositionColumn);
    const std::pair<sql::Statement*, std::string> all[] = {
        {&first, "SELECT rowid, " + order + " FROM records ORDER BY " + order + " LIMIT 1"},
        {&last, "SELECT rowid, " + order + " FROM records ORDER BY " + order + " DESC LIMIT 1"},
        {&forward.statement, "SELECT rowid, " + cols + " FROM records WHERE " + order + " > " +
                                 orderOf + " ORDER BY " + order},
        {&backward.statement, "SELECT rowid, " + cols + " FROM records WHERE " + order + " < " +
                                  orderOf + " ORDER BY " + order + " DESC"},
        {&contains, "SELECT 1 FROM records WHERE rowid = ?"},
        {&countAll, "SELECT count(*) FROM records"},
        {&positionOf, "SELECT count(*) FROM records WHERE " + order + " <= " + orderOf},
        {&atPosition, "SELECT rowid FROM records ORDER BY " + order + " LIMIT 1 OFFSET ?"},
        {&read, "SELECT " + cols + " FROM records WHERE rowid = ?"},
        {&seek, "SELECT rowid, " + order + " FROM records WHERE " + order + " >= ? ORDER BY " +
                    order + " LIMIT 1"},
        {&keyOf, "SELECT " + order + " FROM records WHERE rowid = ?"},
        {&keyAfter, "SELECT " + order + " FROM records WHERE " + order + " > ? ORDER BY " + order +
                        " LIMIT 1"},
        {&idAfter,
         "SELECT rowid FROM records WHERE " + order + " > ? ORDER BY " + order + " LIMIT 1"},
        {&insertRecord, "INSERT INTO records (" + insertColumns + ") VALUES (" +
                            placeholders(d.keyed() ? n : n + 1) + ")"},
        {&updateRecord, "UPDATE records SET " + sets + " WHERE rowid = ?" + std::to_string(n + 1)},
        {&deleteRecord, "DELETE FROM records WHERE rowid = ?"},
    };
    for (const auto& [statement, sqlText] : all) {
      auto prepared = sql::Statement::prepare(db(), sqlText);
      if (!prepared)
        return fail("The table " + fileName + " cannot be read: " + prepared.error().message);
      *statement = std::move(*prepared);
    }
    forward.at.reset();
    backward.at.reset();
    return {};
  }

  // One step of `walk` from record `from`: on from the row it stands on when
  // that is `from` and nothing changed since, else a new search.
  std::optional<RecordId> step(Walk& walk, Walk& other, RecordId from) const {
    // Going from record 5 to 7 leaves the walk on 7: read(7) then takes its fields from this row,
    // and a step from 7 goes on without a new search. Only one direction runs at a time, so
    // turning round ends the other's read.
    other.stop();
    if (walk.at != from || walk.generation != generation) walk.statement.reset().bindInt(1, from);
    // Cleared before stepping, so that at the end or on an error the walk does not claim a row it
    // has left.
    walk.at.reset();
    if (!walk.statement.step()) {
      walk.statement.reset();
      return std::nullopt;
    }
    walk.at = walk.statement.columnInt(0);
    walk.generation = generation;
    return walk.at;
  }

  // The walk standing on record `id` of the table as it is, if any.
  const sql::Statement* walkingAt(RecordId id) const {
    // Both tests are needed: an equal id with an older generation may carry fields that a later
    // write changed.
    for (const Walk* walk : {&forward, &backward}) {
      if (walk->at == id && walk->generation == generation) return &walk->statement;
    }
    return nullptr;
  }

  // The record in the columns of `st` from `column` on.
  Result<Record> recordFrom(const sql::Statement& st, int column) const {
    Record record;
    record.reserve(def().fields.size());
    for (std::size_t i = 0; i < def().fields.size(); ++i) {
      auto v = readField(st, column + static_cast<int>(i), def().fields[i]);
      if (!v) return fail("The table " + fileName + " is damaged: " + v.error().message);
      record.push_back(std::move(*v));
    }
    return record;
  }

  // Every write begins here: walks stop, then the transaction begins.
  Result<sql::Transaction> beginWrite() {
    forward.stop();
    backward.stop();
    // Inside a transaction already open on this connection this makes a savepoint, so several
    // writes can be committed or undone together by whoever began the outer one.
    auto tx = sql::Transaction::begin(db());
    if (!tx) return writeFailure(tx.error().message);
    return tx;
  }

  // Runs a bound statement for the id in its first column and rewinds it, which also clears its
  // bindings; callers therefore bind anew each time. No row and an error both give nothing.
  std::optional<RecordId> idFrom(sql::Statement& st) const {
    std::optional<RecordId> id;
    if (st.step()) id = st.columnInt(0);
    st.reset();
    return id;
  }

  std::optional<std::string> keyFrom(sql::Statement& st, int column) const {
    std::optional<std::string> key;
    // The key is copied, since the blob's bytes belong to the statement and go with the reset.
    if (st.step()) key = std::string(st.columnBlob(column));
    st.reset();
    return key;
  }

  // A date, number or short field, whose column orders as its values do
  // (NULL, the blank, lowest); `use` says what was wanted of another.
  Result<FieldDef> orderedField(std::size_t field, std::string_view use) const {
    if (field >= def().fields.size()) return fail("The table " + fileName + " has no such field");
    const FieldDef& f = def().fields[field];
    if (f.type != FieldType::Date && f.type != FieldType::Number && f.type != FieldType::Short) {
      return fail("Field " + f.name + " of " + fileName + " has no " + std::string(use));
    }
    return f;
  }

  Error writeFailure(const std::string& message) const {
    return fail("The table " + fileName + " could not be changed: " + message);
  }

  // The record as it is stored: `record` itself when the stamp and the
  // fields leave it as it is, else a copy made in `scratch`.
  Result<const Record*> checked(const Record& record, Record& scratch) const {
    // The answer points at `record` or `scratch`, so both must outlive its use.
    const TableDef& d = def();
    if (record.size() != d.fields.size()) {
      return fail("A record of " + fileName + " has " + std::to_string(d.fields.size()) +
                  " fields");
    }
    const Record* given = &record;
    // The stamp runs before the checks, so it may fill a required field, and what it writes is
    // checked like the rest.
    if (stamp) {
      scratch = record;
      stamp(scratch);
      given = &scratch;
    }
    for (std::size_t i = 0; i < given->size(); ++i) {
      if (d.fields[i].required && (*given)[i].isBlank()) {
        return fail("A record of " + fileName + " needs a value in field " + d.fields[i].name);
      }
      auto changed = conformChange(d.fields[i], (*given)[i]);
      if (!changed) return changed.error();
      // Nothing means that the value can be stored as given. The copy is made at the first value
      // that must change, so without a stamp a record that fits throughout is not copied.
      if (!*changed) continue;
      if (given != &scratch) {
        scratch = *given;
        given = &scratch;
      }
      scratch[i] = std::move(**changed);
    }
    return given;
  }

  Result<Record> conformed(const Record& record) const {
    Record scratch;
    auto stored = checked(record, scratch);
    if (!stored) return stored.error();
    if (*stored == &scratch) return scratch;
    return record;
  }

  void bindRecord(sql::Statement& st, const Record& record) {
    // Parameters count from 1. Alpha and memo texts are bound where they lie, so `record` must
    // live until the statement has run.
    for (std::size_t i = 0; i < record.size(); ++i) {
      bindField(st, static_cast<int>(i + 1), def().fields[i].type, record[i]);
    }
  }

  // Where a new record of an unkeyed table goes.
  std::string positionFor(std::optional<RecordId> after) {
    // Without `after` the record goes to the end, with 0 to the start, and with an id right behind
    // that record; an id no longer there also means the end.
    if (!after) return positionAfter(keyFrom(last, 1));
    std::string before;
    if (*after != 0) {
      keyOf.bindInt(1, *after);
      auto k = keyFrom(keyOf, 0);
      if (!k) return positionAfter(keyFrom(last, 1));
      before = std::move(*k);
    }
    keyAfter.bindBlob(1, before);
    const std::optional<std::string> following = keyFrom(keyAfter, 0);
    if (!following) return before.empty() ? positionAfter(std::nullopt) : positionAfter(before);
    // Between the first two appended positions, 00 00 01 00 00 00 00 00 and 00 00 01 00 00 10 00
    // 00, this gives 00 00 01 00 00 08.
    return positionBetween(before, *following);
  }

  // Gives every record of an unkeyed table a fresh short position, in order.
  // The rowids stand in meanwhile: numbers sort apart from every position.
  Status renumber() {
    // The ids are read in full before anything is written, and the block ends the query: changing
    // positions under a running query ordered by them could upset its order.
    std::vector<RecordId> ids;
    {
      auto all = sql::Statement::prepare(
          db(), "SELECT rowid FROM records ORDER BY " + orderExpression(def()));
      if (!all) return all.error();
      while (all->step()) ids.push_back(all->columnInt(0));
      if (all->failed()) return all->error();
    }
    const std::string position = quotedName(kPositionColumn);
    // Frees all old positions at once, so that a fresh one cannot equal one that a later record
    // still holds.
    if (Status s = db().exec(("UPDATE records SET " + position + " = rowid").c_str()); !s) return s;
    auto place =
        sql::Statement::prepare(db(), "UPDATE records SET " + position + " = ?1 WHERE rowid = ?2");
    if (!place) return place.error();
    std::optional<std::string> previous;
    for (RecordId id : ids) {
      // Starts from nothing, so the first record gets the first position and each later one lies
      // an append step further on.
      previous = positionAfter(previous);
      if (Status s = place->reset().bindBlob(1, *previous).bindInt(2, id).run(); !s) return s;
    }
    return {};
  }

  // Writes one new record inside an open transaction.
  Result<RecordId> insertOne(const Record& record, std::optional<RecordId> after) {
    std::string position;
    if (!def().keyed()) {
      auto placed = shortPosition(positionFor(after), after);
      if (!placed) return placed.error();
      position = std::move(*placed);
    }
    return insertAt(record, position);
  }

  // `position` for a record placed as `after` says, or, when it has grown
  // past the longest kept, a fresh one once every position is rewritten.
  Result<std::string> shortPosition(std::string position, std::optional<RecordId> after) {
    if (position.size() <= kLongestPosition) return position;
    if (Status s = renumber(); !s) return writeFailure(s.error().message);
    // The rewriting changed the neighbours too, so the place is worked out again from `after`.
    return positionFor(after);
  }

  // Writes one record inside an open transaction; `position` places it in an
  // unkeyed table.
  Result<RecordId> insertAt(const Record& record, const std::string& position) {
    // reset() comes first because run() leaves the bindings of the last record in place.
    bindRecord(insertRecord.reset(), record);
    if (!def().keyed()) insertRecord.bindBlob(static_cast<int>(record.size() + 1), position);
    if (Status s = insertRecord.run(); !s) return keyViolationOr(s);
    // Read straight after the insert: the next insert on this connection replaces it.
    return sqlite3_last_insert_rowid(db().get());
  }

  // Writes new records, each placed as insert() places it without `after`,
  // inside an open transaction. An unkeyed table's records follow one
  // another from the last position, without asking the table for it again.
  Status insertEach(const std::vector<Record>& records) {
    std::optional<std::string> previous;
    if (!def().keyed()) previous = keyFrom(last, 1);
    Record scratch;
    // One scratch record serves the whole loop and `stored` may point to it, so each record is
    // inserted before the next is checked.
    for (const Record& record : records) {
      auto stored = checked(record, scratch);
      if (!stored) return stored.error();
      std::string position;
      if (!def().keyed()) {
        auto placed = shortPosition(positionAfter(previous), std::nullopt);
        if (!placed) return placed.error();
        position = std::move(*placed);
        previous = position;
      }
      auto id = insertAt(**stored, position);
      if (!id) return id.error();
    }
    return {};
  }

  // Removes every record inside an open transaction.
  Status removeEach() {
    if (Status s = db().exec("DELETE FROM records"); !s) {
      return writeFailure(s.error().message);
    }
    return {};
  }

  Error keyViolationOr(const Status& s) const {
    // The connection reports extended codes, whose low byte is the general one: a unique violation
    // is 2067, and 2067 & 0xFF is 19, SQLITE_CONSTRAINT. The code is the connection's latest, so
    // no other statement may run between the failure and this test.
    if ((db().lastErrorCode() & 0xFF) == SQLITE_CONSTRAINT) {
      return fail("Key violation: " + fileName + " already holds a record with this key");
    }
    return writeFailure(s.error().message);
  }

  // The record count once `added` records more are written, when it is known.
  std::optional<std::int64_t> countAfter(std::int64_t added) const {
    if (!count) return std::nullopt;
    return *count + added;
  }

  // Commits a write. The record count the write leaves (nothing: not
  // known) is set before the listeners hear of the change, since they read it.
  Status committed(sql::Transaction& tx, std::optional<std::int64_t> countAfter,
                   const RecordChange* change = nullptr) {
    // When the commit fails, count and generation stay as they were and the destructor of `tx`
    // rolls the write back.
    if (Status s = tx.commit(); !s) return writeFailure(s.error().message);
    count = countAfter;
    // Raised before the listeners run, so that a listener that steps or reads here does not meet a
    // row from before the change.
    ++generation;
    if (auto alive = spaceAlive.lock()) space->notifyChanged(path, change);
    return {};
  }

  // Whether a listener wants to hear which record a write changed
  // (TableSpace::subscribeRecords): only then is the change put together.
  bool tellsRecords() const {
    auto alive = spaceAlive.lock();
    return alive && space->wantsRecordChanges(path);
  }
};

Table::Table(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Table::~Table() = default;

Result<std::shared_ptr<Table>> Table::open(TableSpace& space, const std::filesystem::path& path,
                                           std::string fileName) {
  auto file = openTableFile(path, space.older_ == TableSpace::OlderFormats::BringOver);
  if (!file) return file.error();
  auto impl = std::make_unique<Impl>();
  impl->file = std::move(*file);
  impl->fileName = std::move(fileName);
  impl->path = path;
  impl->space = &space;
  impl->spaceAlive = space.self_;
  if (Status s = impl->prepare(); !s) return s.error();
  return std::shared_ptr<Table>(new Table(std::move(impl)));
}

const TableDef& Table::definition() const {
  return impl_->def();
}
const std::string& Table::fileName() const {
  return impl_->fileName;
}
std::uint64_t Table::generation() const {
  return impl_->generation;
}

std::optional<RecordId> Table::first() const {
  return impl_->idFrom(impl_->first);
}
std::optional<RecordId> Table::last() const {
  return impl_->idFrom(impl_->last);
}

std::optional<RecordId> Table::next(RecordId id) const {
  return impl_->step(impl_->forward, impl_->backward, id);
}

std::optional<RecordId> Table::prior(RecordId id) const {
  return impl_->step(impl_->backward, impl_->forward, id);
}

bool Table::contains(RecordId id) const {
  impl_->contains.bindInt(1, id);
  return impl_->idFrom(impl_->contains).has_value();
}

std::int64_t Table::count() const {
  if (!impl_->count) impl_->count = impl_->idFrom(impl_->countAll).value_or(0);
  return *impl_->count;
}

// Counts the records up to and including this one, so the first has position 1, and 0 means that
// the id is not in the table.
std::int64_t Table::positionOf(RecordId id) const {
  impl_->positionOf.bindInt(1, id);
  return impl_->idFrom(impl_->positionOf).value_or(0);
}

std::optional<RecordId> Table::atPosition(std::int64_t position) const {
  if (position < 1) return std::nullopt;
  // Positions start at 1 and OFFSET at 0: position 3 skips two records.
  impl_->atPosition.bindInt(1, position - 1);
  return impl_->idFrom(impl_->atPosition);
}

// The place is the record's key or position in bytes. firstAfter() still accepts it once the
// record is gone, when next() with the id would find nothing.
std::optional<std::string> Table::placeOf(RecordId id) const {
  impl_->keyOf.bindInt(1, id);
  return impl_->keyFrom(impl_->keyOf, 0);
}

std::optional<RecordId> Table::firstAfter(std::string_view place) const {
  impl_->idAfter.bindBlob(1, place);
  return impl_->idFrom(impl_->idAfter);
}

Result<Record> Table::read(RecordId id) const {
  // The row that next() or prior() just gave already carries the fields, so no second query is
  // needed. The statement is left on it for the next step.
  if (const sql::Statement* walk = impl_->walkingAt(id)) return impl_->recordFrom(*walk, 1);
  sql::Statement& st = impl_->read;
  st.bindInt(1, id);
  if (!st.step()) {
    const bool failed = st.failed();
    Error e = failed ? st.error() : fail("The record no longer exists in " + impl_->fileName);
    st.reset();
    return failed ? fail("The table " + impl_->fileName + " cannot be read: " + e.message) : e;
  }
  auto record = impl_->recordFrom(st, 0);
  st.reset();
  return record;
}

Status Table::forEach(const std::function<Status(RecordId, const Record&)>& visit) const {
  const TableDef& def = impl_->def();
  // A statement of its own, so that `visit` can call the other reading methods without moving this
  // query. A failure answered by `visit` ends the reading and is passed on unchanged.
  auto st =
      sql::Statement::prepare(impl_->db(), "SELECT rowid, " + fieldColumns(def) +
                                               " FROM records ORDER BY " + orderExpression(def));
  if (!st) return st.error();
  while (st->step()) {
    auto record = impl_->recordFrom(*st, 1);
    if (!record) return record.error();
    if (Status s = visit(st->columnInt(0), *record); !s) return s;
  }
  if (st->failed())
    return fail("The table " + impl_->fileName + " cannot be read: " + st->error().message);
  return {};
}

// The statement runs on the table's connection, so a walk must be gone before the table is.
// `status` keeps the first failure.
struct SortedWalk::Impl {
  sql::Statement statement;
  FieldDef field;
  std::string fileName;
  Status status;
};

SortedWalk::SortedWalk(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SortedWalk::SortedWalk(SortedWalk&& other) noexcept = default;
SortedWalk& SortedWalk::operator=(SortedWalk&& other) noexcept = default;
SortedWalk::~SortedWalk() = default;

const Status& SortedWalk::status() const {
  return impl_->status;
}

std::optional<std::pair<RecordId, Value>> SortedWalk::next() {
  // After a failure nothing more is read. An empty answer while status() is good means the end of
  // the records.
  if (!impl_->status) return std::nullopt;
  sql::Statement& st = impl_->statement;
  if (!st.step()) {
    if (st.failed()) {
      impl_->status =
          fail("The table " + impl_->fileName + " cannot be read: " + st.error().message);
    }
    return std::nullopt;
  }
  auto value = readField(st, 1, impl_->field);
  if (!value) {
    impl_->status = fail("The table " + impl_->fileName + " is damaged: " + value.error().message);
    return std::nullopt;
  }
  return std::pair{st.columnInt(0), std::move(*value)};
}

Result<SortedWalk> Table::walkSorted(std::size_t field) const {
  // orderedField() refuses alpha fields, though they can be walked in the order of their column,
  // so they are let through here first. A field out of range goes to orderedField() for its error.
  const bool alpha =
      field < impl_->def().fields.size() && impl_->def().fields[field].type == FieldType::Alpha;
  auto ordered = alpha ? Result<FieldDef>(impl_->def().fields[field])
                       : impl_->orderedField(field, "sorted walk");
  if (!ordered) return ordered.error();
  const FieldDef& f = *ordered;
  // The rowid settles the order of equal values, so that it is the same each time; blanks, being
  // NULL, come first.
  auto st = sql::Statement::prepare(impl_->db(), "SELECT rowid, " + quotedName(f.name) +
                                                     " FROM records ORDER BY " +
                                                     quotedName(f.name) + ", rowid");
  if (!st) return fail("The table " + impl_->fileName + " cannot be read: " + st.error().message);
  return SortedWalk(std::make_unique<SortedWalk::Impl>(
      SortedWalk::Impl{std::move(*st), f, impl_->fileName, Status()}));
}

Status Table::quickCheck() const {
  auto st = sql::Statement::prepare(impl_->db(), "PRAGMA quick_check");
  if (!st) return fail("The table " + impl_->fileName + " is damaged (" + st.error().message + ")");
  std::string problems;
  while (st->step()) {
    const std::string_view line = st->columnText(0);
    if (line != "ok") problems += (problems.empty() ? "" : "; ") + std::string(line);
  }
  if (st->failed()) problems = st->error().message;
  if (!problems.empty())
    return fail("The table " + impl_->fileName + " is damaged (" + problems + ")");
  return {};
}

std::optional<RecordId> Table::seek(const Value& value) const {
  const TableDef& def = impl_->def();
  if (!def.keyed()) return std::nullopt;
  auto v = conform(def.fields[0], value);
  if (!v) return std::nullopt;
  // A record's key begins with the encoding of its first field. The search takes the first key at
  // or above that prefix and then tests that it begins with it: for the short 5 the prefix is 01
  // 80 05, so a key starting 01 80 07 is refused.
  const std::string prefix = fieldKey(def.fields[0].type, *v);
  sql::Statement& st = impl_->seek;
  st.bindBlob(1, prefix);
  std::optional<RecordId> id;
  if (st.step() && st.columnBlob(1).substr(0, prefix.size()) == prefix) id = st.columnInt(0);
  st.reset();
  return id;
}

namespace {

// The first record after `after` (from the start when not given) whose
// field meets `test`, reading only that field.
std::optional<RecordId> findWhere(const Table& table, sql::Connection& db, std::size_t field,
                                  std::optional<RecordId> after,
                                  const std::function<bool(const Value&)>& test) {
  const TableDef& def = table.definition();
  if (field >= def.fields.size()) return std::nullopt;
  const std::string order = orderExpression(def);
  std::string sqlText = "SELECT rowid, " + quotedName(def.fields[field].name) + " FROM records";
  // Starting behind a record compares order values, not ids, since rowids need not follow the
  // table order.
  if (after)
    sqlText += " WHERE " + order + " > (SELECT " + order + " FROM records WHERE rowid = ?1)";
  auto st = sql::Statement::prepare(db, sqlText + " ORDER BY " + order);
  if (!st) return std::nullopt;
  if (after) st->bindInt(1, *after);
  while (st->step()) {
    auto v = readField(*st, 1, def.fields[field]);
    if (v && test(*v)) return st->columnInt(0);
  }
  return std::nullopt;
}

// The first record after `after` whose field of a date, number, short or
// logical type equals `value` (conformed to the field): SQL's equality on
// these columns is the values' own, so SQLite answers it, through the
// field's index when it has one.
std::optional<RecordId> findEqual(const Table& table, sql::Connection& db, std::size_t field,
                                  const Value& value, std::optional<RecordId> after) {
  const TableDef& def = table.definition();
  const std::string order = orderExpression(def);
  // IS rather than = because a blank is NULL, and NULL = NULL is not true in SQL.
  std::string sqlText =
      "SELECT rowid FROM records WHERE " + quotedName(def.fields[field].name) + " IS ?1";
  if (after) sqlText += " AND " + order + " > (SELECT " + order + " FROM records WHERE rowid = ?2)";
  auto st = sql::Statement::prepare(db, sqlText + " ORDER BY " + order + " LIMIT 1");
  if (!st) return std::nullopt;
  bindField(*st, 1, def.fields[field].type, value);
  if (after) st->bindInt(2, *after);
  if (!st->step()) return std::nullopt;
  return st->columnInt(0);
}

}  // namespace

std::optional<RecordId> Table::find(std::size_t field, const Value& value,
                                    std::optional<RecordId> after) const {
  const TableDef& def = impl_->def();
  if (field >= def.fields.size()) return std::nullopt;
  auto wanted = conform(def.fields[field], value);
  if (!wanted) return std::nullopt;
  // The table's order leads straight to the first match in the leading key field. With `after` it
  // cannot be used, since seek() answers only the first such record.
  if (field == 0 && !after && def.keyed()) return seek(*wanted);
  // Alpha text is stored as it is, so SQL's equality is the values' own.
  if (def.fields[field].type != FieldType::Memo)
    return findEqual(*this, impl_->db(), field, *wanted, after);
  return findWhere(*this, impl_->db(), field, after, [&](const Value& v) { return v == *wanted; });
}

// The pattern is tested on the value's text, so it also works on dates and numbers, at the cost of
// reading the field in record after record.
std::optional<RecordId> Table::findPattern(std::size_t field, std::string_view pattern,
                                           std::optional<RecordId> after) const {
  return findWhere(*this, impl_->db(), field, after,
                   [&](const Value& v) { return matchesPattern(v.toText(), pattern); });
}

Result<Value> Table::highest(std::size_t field) const {
  auto ordered = impl_->orderedField(field, "highest value");
  if (!ordered) return ordered.error();
  const FieldDef& f = *ordered;
  auto st =
      sql::Statement::prepare(impl_->db(), "SELECT max(" + quotedName(f.name) + ") FROM records");
  // max() gives one row even for an empty table, so no row means an error; with no values at all
  // it is NULL, which reads as a blank.
  if (!st || !st->step()) {
    return fail("The table " + impl_->fileName +
                " cannot be read: " + (st ? st->error().message : st.error().message));
  }
  auto value = readField(*st, 0, f);
  if (!value) return fail("The table " + impl_->fileName + " is damaged: " + value.error().message);
  return value;
}

Status Table::addIndex(std::size_t field) {
  const TableDef& def = impl_->def();
  if (field >= def.fields.size())
    return fail("The table " + impl_->fileName + " has no such field");
  const FieldDef& f = def.fields[field];
  const std::string sqlText = "CREATE INDEX IF NOT EXISTS " + quotedName("records_by_" + f.name) +
                              " ON records (" + quotedName(f.name) + ")";
  // This does not go through beginWrite(), so it stops the walks itself. The records stay as they
  // are, and so do count and generation.
  impl_->forward.stop();
  impl_->backward.stop();
  if (Status s = impl_->db().exec(sqlText.c_str()); !s)
    return impl_->writeFailure(s.error().message);
  return {};
}

Result<RecordId> Table::insert(const Record& record, std::optional<RecordId> after) {
  auto checked = impl_->conformed(record);
  if (!checked) return checked.error();
  auto tx = impl_->beginWrite();
  if (!tx) return tx.error();
  auto id = impl_->insertOne(*checked, after);
  if (!id) return id;
  std::optional<RecordChange> change;
  // The listeners get the record in its stored form, not as it was given; it can be moved away,
  // since the insert has already run.
  if (impl_->tellsRecords()) change = RecordChange{*id, std::nullopt, std::move(*checked)};
  if (Status s = impl_->committed(*tx, impl_->countAfter(1), change ? &*change : nullptr); !s)
    return s.error();
  return id;
}

// All or none: a record that fails undoes those before it. Listeners hear that the table changed,
// not which records.
Status Table::insertAll(const std::vector<Record>& records) {
  auto tx = impl_->beginWrite();
  if (!tx) return tx.error();
  if (Status s = impl_->insertEach(records); !s) return s;
  return impl_->committed(*tx, impl_->countAfter(static_cast<std::int64_t>(records.size())));
}

Status Table::update(RecordId id, const Record& record) {
  auto checked = impl_->conformed(record);
  if (!checked) return checked.error();
  std::optional<RecordChange> change;
  // An UPDATE that meets no row is no error to SQLite, so a missing record must be found first: by
  // read() when the old values are wanted, else by contains(), which reads no fields.
  if (impl_->tellsRecords()) {
    auto before = read(id);
    if (!before) return before.error();
    change = RecordChange{id, std::move(*before), std::nullopt};
  } else if (!contains(id)) {
    return fail("The record no longer exists in " + impl_->fileName);
  }
  auto tx = impl_->beginWrite();
  if (!tx) return tx.error();
  sql::Statement& st = impl_->updateRecord.reset();
  impl_->bindRecord(st, *checked);
  st.bindInt(static_cast<int>(checked->size() + 1), id);
  if (Status s = st.run(); !s) return impl_->keyViolationOr(s);
  if (change) change->after = std::move(*checked);
  return impl_->committed(*tx, impl_->count, change ? &*change : nullptr);
}

// Extends the table to `wanted`, which may add fields at the end and change which ones are
// required, and nothing else: a table with fields A and B accepts A, B, C but not A, C, B.
Status Table::adopt(const TableDef& wanted) {
  TableDef& def = impl_->file.definition;
  bool same = wanted.keyFields == def.keyFields && wanted.fields.size() >= def.fields.size() &&
              checkDefinition(wanted);
  for (std::size_t i = 0; same && i < def.fields.size(); ++i) {
    FieldDef field = wanted.fields[i];
    field.required = def.fields[i].required;
    same = field == def.fields[i];
  }
  if (!same) return fail("The table " + impl_->fileName + " has other fields");
  auto tx = impl_->beginWrite();
  if (!tx) return tx.error();
  auto add =
      sql::Statement::prepare(impl_->db(), "INSERT INTO almanor_fields VALUES (?, ?, ?, ?, 0)");
  if (!add) return impl_->writeFailure(add.error().message);
  for (std::size_t i = def.fields.size(); i < wanted.fields.size(); ++i) {
    const FieldDef& f = wanted.fields[i];
    // Records already stored get NULL in the new column, which reads as a blank.
    const std::string column = "ALTER TABLE records ADD COLUMN " + quotedName(f.name) + " " +
                               std::string(sqlColumnType(f.type));
    if (Status s = impl_->db().exec(column.c_str()); !s)
      return impl_->writeFailure(s.error().message);
    add->reset().bindInt(1, static_cast<std::int64_t>(i + 1)).bindText(2, f.name);
    if (Status s = add->bindText(3, fieldTypeName(f.type)).bindInt(4, f.size).run(); !s) {
      return impl_->writeFailure(s.error().message);
    }
  }
  auto mark = sql::Statement::prepare(impl_->db(),
                                      "UPDATE almanor_fields SET required = ? WHERE position = ?");
  if (!mark) return impl_->writeFailure(mark.error().message);
  // Sets the mark for old and new fields alike; the new rows were written with 0. Stored records
  // are not checked against it.
  for (std::size_t i = 0; i < wanted.fields.size(); ++i) {
    mark->reset()
        .bindInt(1, wanted.fields[i].required ? 1 : 0)
        .bindInt(2, static_cast<std::int64_t>(i + 1));
    if (Status s = mark->run(); !s) return impl_->writeFailure(s.error().message);
  }
  if (Status s = tx->commit(); !s) return impl_->writeFailure(s.error().message);
  // Only after the commit, so that a failed change leaves the definition matching the file. The
  // statements name the columns and so are prepared again, and the generation is raised here
  // because committed() is not used.
  def.fields = wanted.fields;
  if (Status s = impl_->prepare(); !s) return s;
  ++impl_->generation;
  return {};
}

Status Table::remove(RecordId id) {
  std::optional<RecordChange> change;
  if (impl_->tellsRecords()) {
    auto before = read(id);
    if (!before) return before.error();
    change = RecordChange{id, std::move(*before), std::nullopt};
  }
  auto tx = impl_->beginWrite();
  if (!tx) return tx.error();
  if (Status s = impl_->deleteRecord.reset().bindInt(1, id).run(); !s)
    return impl_->writeFailure(s.error().message);
  // Without record listeners nothing has looked for the record yet, so the number of deleted rows
  // shows whether it was there.
  const bool removed = sqlite3_changes(impl_->db().get()) > 0;
  if (!removed) return fail("The record no longer exists in " + impl_->fileName);
  return impl_->committed(*tx, impl_->countAfter(-1), change ? &*change : nullptr);
}

Status Table::clear() {
  auto tx = impl_->beginWrite();
  if (!tx) return tx.error();
  if (Status s = impl_->removeEach(); !s) return s;
  return impl_->committed(*tx, 0);
}

Status Table::replaceAll(const std::vector<Record>& records, std::string_view note) {
  if (!isValidUtf8(note)) {
    return fail("The note of " + impl_->fileName + " is not well-formed UTF-8");
  }
  // Removal, new records and note share one transaction, so a failure in any of them leaves the
  // old table as it was. An unkeyed table starts again from the first position, as it is empty by
  // then.
  auto tx = impl_->beginWrite();
  if (!tx) return tx.error();
  if (Status s = impl_->removeEach(); !s) return s;
  if (Status s = impl_->insertEach(records); !s) return s;
  if (Status s = writeNote(impl_->db(), note); !s) return impl_->writeFailure(s.error().message);
  return impl_->committed(*tx, static_cast<std::int64_t>(records.size()));
}

Status Table::setNote(std::string_view note) {
  if (!isValidUtf8(note)) {
    return fail("The note of " + impl_->fileName + " is not well-formed UTF-8");
  }
  auto tx = impl_->beginWrite();
  if (!tx) return tx.error();
  if (Status s = writeNote(impl_->db(), note); !s) return impl_->writeFailure(s.error().message);
  return impl_->committed(*tx, impl_->count);
}

Result<std::string> Table::note() const {
  auto note = readNote(impl_->db());
  if (!note) {
    return fail("The table " + impl_->fileName + " cannot be read: " + note.error().message);
  }
  return note;
}

std::optional<RecordId> Table::seekAtOrAfter(const Value& value) const {
  const TableDef& def = impl_->def();
  if (!def.keyed()) return std::nullopt;
  auto v = conform(def.fields[0], value);
  if (!v) return std::nullopt;
  // A record whose first field is lower has a key below this prefix, one
  // whose field is equal or higher a key at or above it.
  return impl_->idFrom(impl_->seek.bindBlob(1, fieldKey(def.fields[0].type, *v)));
}

bool Table::waitsForDisk() const {
  // When the setting cannot be read, the answer is the careful one, that it waits.
  auto st = sql::Statement::prepare(impl_->db(), "PRAGMA synchronous");
  return !st || !st->step() || st->columnInt(0) >= 2;  // FULL or EXTRA
}

// Writes made straight through this pass by beginWrite() and committed(): they leave count and
// generation as they were and tell no listener.
sql::Connection& Table::connection() {
  return impl_->db();
}

void Table::setStamp(Stamp stamp) {
  impl_->stamp = std::move(stamp);
}

void Table::renewAfterRollback() {
  // For an outer transaction that was rolled back: writes inside it had already set the count and
  // told the listeners of changes that are now undone. The count is dropped, to be counted again
  // on demand, and the listeners hear of a change without a record.
  impl_->count.reset();
  ++impl_->generation;
  if (auto alive = impl_->spaceAlive.lock()) impl_->space->notifyChanged(impl_->path);
}

Status Table::setWaitForDisk(bool wait) {
  // With OFF, SQLite hands the data to the system without waiting for the disk: faster, but a
  // power cut can damage the file. SQLite refuses the change inside a transaction.
  const char* setting = wait ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF";
  if (Status s = impl_->db().exec(setting); !s) {
    return impl_->writeFailure(s.error().message);
  }
  return {};
}

}  // namespace almanor::table
