#pragma once
// One open table: records addressed by id, kept in key order (keyed tables)
// or in insertion order (unkeyed). Every read and step costs O(log n).
// Each write is one transaction: once it returns ok, the change is on disk.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/core/result.h"
#include "host/table/record_change.h"
#include "host/table/table_def.h"

namespace almanor::table {

class TableSpace;
class WriteBatch;
namespace sql {
class Connection;
}

// One field of every record of a table, in ascending order of that field
// (blank first), a record at a time: a sorted pass whose memory does not
// grow with the table. Valid while its table is open.
class SortedWalk {
 public:
  SortedWalk(SortedWalk&& other) noexcept;
  SortedWalk& operator=(SortedWalk&& other) noexcept;
  SortedWalk(const SortedWalk&) = delete;
  SortedWalk& operator=(const SortedWalk&) = delete;
  ~SortedWalk();

  // The next record and its value; nothing after the last one or when the
  // table cannot be read (then status() says why).
  std::optional<std::pair<RecordId, Value>> next();
  const Status& status() const;

 private:
  friend class Table;
  struct Impl;
  explicit SortedWalk(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

class Table {
 public:
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const TableDef& definition() const;
  const std::string& fileName() const;  // as opened, e.g. "DIARY.DB"

  // Navigation in table order.
  std::optional<RecordId> first() const;
  std::optional<RecordId> last() const;
  std::optional<RecordId> next(RecordId id) const;
  std::optional<RecordId> prior(RecordId id) const;
  bool contains(RecordId id) const;
  std::int64_t count() const;
  // 1-based position in table order, and the record at a position.
  std::int64_t positionOf(RecordId id) const;
  std::optional<RecordId> atPosition(std::int64_t position) const;
  // Where a record stands in table order, as an opaque byte string: a view
  // keeps it to go on from there once the record is deleted behind it.
  // O(log n), where a position costs a count of the records before it.
  std::optional<std::string> placeOf(RecordId id) const;
  // The first record after a place, whether or not a record still stands there.
  std::optional<RecordId> firstAfter(std::string_view place) const;

  Result<Record> read(RecordId id) const;
  // Visits every record in table order with one read of the table; a
  // failing visit stops it with its error.
  Status forEach(const std::function<Status(RecordId, const Record&)>& visit) const;
  // The records in order of one date, number or short field (whose stored
  // order is their value order), or of an alpha field in the order of its
  // exact text, byte by byte (equal texts meet; case counts); a memo or
  // logical field fails.
  Result<SortedWalk> walkSorted(std::size_t field) const;
  // SQLite's quick check of the file's structure; a damaged file fails with
  // a message naming it. Reads only.
  Status quickCheck() const;
  // Counts the changes written through this table; a cursor re-reads its
  // record when this moved.
  std::uint64_t generation() const;

  // Seek on the first key field: the first record in key order whose first
  // field equals `value` (keyed tables only).
  std::optional<RecordId> seek(const Value& value) const;
  // The first record in table order, after `after` when given, whose field
  // equals `value` (or, for locateByPattern, matches `pattern`, where ".."
  // stands for any run of characters and case is ignored).
  std::optional<RecordId> find(std::size_t field, const Value& value,
                               std::optional<RecordId> after = std::nullopt) const;
  std::optional<RecordId> findPattern(std::size_t field, std::string_view pattern,
                                      std::optional<RecordId> after = std::nullopt) const;
  // The highest value of a date, number or short field among all records;
  // blank when no record holds one. One index search when the field has an
  // index of its own (addIndex), else a pass over the table.
  Result<Value> highest(std::size_t field) const;
  // Gives a field an index of its own, which SQLite keeps up to date on every
  // write; nothing when the field has one. Adding it writes no record.
  Status addIndex(std::size_t field);

  // Writes. A record with a required field blank is refused. A keyed table
  // places the record by its key and refuses a key that another record holds
  // ("Key violation"); an unkeyed table places a new
  // record after `after` (at the end when not given; at the start when
  // `after` is 0). Nothing changes on failure.
  Result<RecordId> insert(const Record& record, std::optional<RecordId> after = std::nullopt);
  // Many records in one transaction (each placed as insert() places it
  // without `after`); on failure none is written.
  Status insertAll(const std::vector<Record>& records);
  Status update(RecordId id, const Record& record);
  // Takes over a newer definition of this table, in one transaction: the
  // same fields with other required marks (a file written before fields
  // could be required), and fields added at the end, blank in every record.
  // Fails, changing nothing, for any other definition.
  Status adopt(const TableDef& definition);
  Status remove(RecordId id);
  Status clear();
  // Replaces every record by `records` (each placed as insertAll places it)
  // and sets the table's note, in one transaction: on failure neither the
  // records nor the note change. An empty note removes the note.
  Status replaceAll(const std::vector<Record>& records, std::string_view note);
  // Sets the table's note alone, in one transaction (an empty note removes it).
  Status setNote(std::string_view note);
  // The note the last replaceAll or setNote left, kept in the file; empty
  // when there is none.
  Result<std::string> note() const;

  // The first record in key order whose first key field is at or after
  // `value` (keyed tables only): where a walk from that value begins.
  std::optional<RecordId> seekAtOrAfter(const Value& value) const;
  // Whether a commit waits until the disk holds it: true but for a table
  // marked as rebuilt (TableSpace::markRebuilt).
  bool waitsForDisk() const;

 private:
  friend class TableSpace;
  friend class WriteBatch;
  sql::Connection& connection();
  // After the writes of a batch were undone: the record count is read again,
  // and cursors, views and listeners learn of the change.
  void renewAfterRollback();
  // Whether a commit waits until the disk holds it (the default) or only
  // until the operating system does: a crash of the machine may then lose
  // the last commits or damage the file; a crash of the program does
  // neither.
  Status setWaitForDisk(bool wait);
  void setStamp(Stamp stamp);
  struct Impl;
  explicit Table(std::unique_ptr<Impl> impl);
  static Result<std::shared_ptr<Table>> open(TableSpace& space, const std::filesystem::path& path,
                                             std::string fileName);
  std::unique_ptr<Impl> impl_;
};

}  // namespace almanor::table
