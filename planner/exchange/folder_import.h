#pragma once
// Bringing iCalendar and vCard files into a data folder: every appointment,
// to-do item and card is stored by its UID, so importing the same file twice
// changes nothing and an edited copy updates the records it names.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/core/date.h"
#include "host/core/result.h"
#include "host/table/table.h"
#include "host/table/table_space.h"
#include "planner/exchange/entry.h"
#include "planner/exchange/recurrence.h"

namespace almanor::exchange {

// How storing one entry ended.
struct StoredEntry {
  enum class How { Added, Updated, Unchanged, Refused };
  How how = How::Refused;
  std::optional<table::RecordId> record = {};  // the record holding the entry; none when refused
  std::string refusal = {};                    // why the table refused it (a key another holds)
};

// Stores one entry by UID in the open table `t` (DIARY.DB, CHORE.DB or
// CARD.DB), inside whatever write batch the caller holds: the record holding
// that UID is updated when a field differs (its TaskNo and modified time
// stay), any other entry is added, with the next TaskNo where the table has
// one. An entry of a recurring event's occurrence is stored under its
// event's UID and its day. A record the table refuses comes back as Refused;
// an error means the table or the TaskNo counter cannot be used at all.
Result<StoredEntry> storeEntry(table::TableSpace& space, table::Table& t, const Entry& entry);

// The UID an entry is stored under.
std::string storedUid(const Entry& entry);

// How an entry is named to the user: a card by its alias, an appointment by
// its name and day, a to-do item by its name.
std::string describeEntry(std::string_view file, const table::Record& record);

// The days recurring events are expanded into on import: the weeks the week
// list offers around `today`.
DateRange importRange(Date today);

// A record an import did not store, or whose text it cut to fit.
struct ImportNote {
  std::filesystem::path file;  // the file it came from
  std::string record;          // as describeEntry names it
  std::string detail;          // why it was skipped, or the field that was cut
};

struct ImportOutcome {
  int added = 0;
  int updated = 0;
  int unchanged = 0;
  std::vector<ImportNote> skipped;
  std::vector<ImportNote> shortened;
  // The recurring events the files hold an occurrence of (by UID), and the
  // days their occurrences were made for.
  int recurring = 0;
  DateRange expanded = {};

  // "3 added, 1 updated, 0 skipped", with " (2 unchanged)" when some were,
  // then "; 2 recurring events shown from 08/16/93 to 08/18/96" when the
  // files held any.
  std::string summary() const;
  // Every note as it follows its file's name: "the card "Ann" is skipped:
  // Key violation", "the to-do item "Call": the text of Name was cut to
  // fit"; the cut texts first.
  std::vector<std::pair<std::filesystem::path, std::string>> notes() const;
};

// Reads every file (by its extension, else by the component it begins
// with), then stores what they hold, one write batch per table, committed
// together once all are stored. A file that cannot be read or holds a
// broken line, or a table that cannot be written, is an error and nothing
// is stored; a record a table refuses is skipped and noted.
Result<ImportOutcome> importFiles(const std::vector<std::filesystem::path>& files,
                                  table::TableSpace& space, Date today);

}  // namespace almanor::exchange
