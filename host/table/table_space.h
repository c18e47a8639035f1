#pragma once
// The tables of one working directory. Every cursor and view of one table in
// this process shares one open table, so each sees the others' posted changes
// at once; the space also tells listeners when a table changes.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/core/result.h"
#include "host/table/record_change.h"
#include "host/table/table_def.h"

namespace almanor::table {

class Table;

// Ends a change subscription when destroyed.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept;
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription();
  void reset();

 private:
  std::function<void()> cancel_;
};

class TableSpace {
 public:
  // What opening does with a file of an earlier format: bring it to the
  // current one (table_migration.h), or refuse it and leave it as it is,
  // for a caller that must not write (the check of a data folder).
  enum class OlderFormats { BringOver, Refuse };

  explicit TableSpace(std::filesystem::path directory,
                      OlderFormats older = OlderFormats::BringOver);
  ~TableSpace();
  TableSpace(const TableSpace&) = delete;
  TableSpace& operator=(const TableSpace&) = delete;

  const std::filesystem::path& directory() const { return directory_; }

  // The path of a table file in this directory. A name that would leave the
  // directory (a separator, "..") is refused. An existing file is found
  // without regard to the case of its name ("eow.db" finds EOW.DB).
  Result<std::filesystem::path> pathOf(std::string_view fileName) const;
  bool exists(std::string_view fileName) const;

  // Opens (or shares the already open) table. A missing file, a file that is
  // not a table, or a damaged one fails and is left untouched.
  Result<std::shared_ptr<Table>> open(std::string_view fileName);

  // Creates an empty table; fails when the file exists.
  Status create(std::string_view fileName, const TableDef& definition);
  // The definition stored in a table file.
  Result<TableDef> definition(std::string_view fileName);
  // File operations on closed tables (with any companion files).
  Status remove(std::string_view fileName);
  Status rename(std::string_view from, std::string_view to);

  // Marks a table that is only ever rebuilt from other tables: its commits,
  // creation and removal do not wait for the disk, so a crash of the
  // machine may lose its last rebuild, leave it damaged or incomplete, or a
  // removed file in place, never touch another table (a crash of the
  // program loses nothing): the caller checks it or makes it anew at its
  // next start. Holds for the table open now and whenever it opens; other
  // tables wait for the disk.
  void markRebuilt(std::string_view fileName);
  // Gives a table the stamp it passes every record it writes through (the
  // table open now and whenever it opens); a later call replaces it.
  void setStamp(std::string_view fileName, Stamp stamp);

  // Calls `listener` after every posted change of the table, from any cursor.
  Subscription subscribe(std::string_view fileName, std::function<void()> listener);
  // The same, telling the listener which record changed when the change was
  // one record's insert, update or removal; any other change (many records
  // at once, a batch undone, a new definition) comes with nothing.
  using ChangeListener = std::function<void(const RecordChange* change)>;
  Subscription subscribeRecords(std::string_view fileName, ChangeListener listener);
  // Called by Table after each change.
  void notifyChanged(const std::filesystem::path& path, const RecordChange* change = nullptr);
  // Whether a listener of the table wants to know which record changed
  // (subscribeRecords): only then does a write read the record it replaces.
  bool wantsRecordChanges(const std::filesystem::path& path) const;

 private:
  friend class Table;
  struct Listener {
    ChangeListener call;
    bool wantsRecords = false;
  };
  Subscription listen(std::string_view fileName, Listener listener);
  // An open table of this space, if any.
  std::shared_ptr<Table> openTable(const std::filesystem::path& path) const;
  bool isRebuilt(std::string_view fileName) const;
  const Stamp* stampOf(std::string_view fileName) const;

  std::filesystem::path directory_;
  OlderFormats older_;
  std::map<std::filesystem::path, std::weak_ptr<Table>> open_;
  std::vector<std::string> rebuilt_;                   // names, matched without regard to case
  std::vector<std::pair<std::string, Stamp>> stamps_;  // likewise
  std::map<std::filesystem::path, std::map<int, Listener>> listeners_;
  int nextListener_ = 0;
  // Tables notify only while their space lives.
  std::shared_ptr<TableSpace*> self_;
};

}  // namespace almanor::table
