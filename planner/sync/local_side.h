#pragma once
// The planner's side of one collection: the tables whose records it holds
// (appointments and to-do items for the calendar, cards for the address
// book), a record found by its UID in them, and a record as the server's
// item and back, through planner/exchange.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/result.h"
#include "host/table/table.h"
#include "planner/exchange/entry.h"
#include "planner/exchange/recurrence.h"
#include "planner/sync/sync_state.h"

namespace almanor::table {
class TableSpace;
}

namespace almanor::sync {

// One record of the planner's tables.
struct LocalRecord {
  std::string_view file;  // "DIARY.DB"
  std::shared_ptr<table::Table> table;
  table::RecordId id = 0;
  table::Record record;
};

// An entry of a server's item with the table it belongs in.
struct ServerEntry {
  std::string_view file;
  exchange::Entry entry;
};

class LocalSide {
 public:
  // Opens the collection's tables.
  static Result<LocalSide> open(table::TableSpace& tables, Kind kind);

  Kind kind() const { return kind_; }
  const std::vector<std::string_view>& files() const { return files_; }
  const std::shared_ptr<table::Table>& table(std::string_view file) const;

  // The record holding the UID in one of the tables; nothing when none does.
  Result<std::optional<LocalRecord>> find(std::string_view uid) const;
  // The digest of what a record of `file` says: every field but its TaskNo
  // (a number of this folder's own), its UID (what names it) and its
  // Modified time (whole seconds, so an edit in the second of a sync would
  // hide behind it). The same content gives the same digest.
  static std::string digest(std::string_view file, const table::Record& record);

  // A record as the body of a server item (one component, one card).
  static Result<std::string> body(std::string_view file, const table::Record& record,
                                  std::string_view uid, std::chrono::sys_seconds stamp);
  // The entries of a server item's body; a recurring event gives one per
  // occurrence in `range`.
  Result<std::vector<ServerEntry>> entries(std::string_view body,
                                           const exchange::DateRange& range) const;
  // Whether a record and an entry from the server say the same, also when
  // the record says it in a form the exchange writes otherwise (a phone
  // number's spacing).
  bool sameContent(const LocalRecord& local, const ServerEntry& server,
                   std::chrono::sys_seconds stamp, const exchange::DateRange& range) const;

  // The local version kept beside the server's after a conflict: the same
  // record under a new UID, "(conflict)" at the end of its Name (of a card:
  // its Alias, made unique), with the next TaskNo. Its UID.
  Result<std::string> keepConflictCopy(table::TableSpace& tables, const LocalRecord& local) const;

 private:
  LocalSide(Kind kind, std::vector<std::string_view> files,
            std::vector<std::shared_ptr<table::Table>> tables)
      : kind_(kind), files_(std::move(files)), tables_(std::move(tables)) {}

  Kind kind_;
  std::vector<std::string_view> files_;
  std::vector<std::shared_ptr<table::Table>> tables_;
};

// Whether a UID names a record made from one occurrence of a recurring
// event ("UID/YYYY-MM-DD"): such records come from the server alone.
bool isOccurrenceUid(std::string_view uid);

}  // namespace almanor::sync
