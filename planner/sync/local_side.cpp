/*
 * Moves records between the planner's tables and the server's item bodies, and finds, compares and
 * copies them for the sync. `open` picks the tables for a kind and keeps their names and handles
 * in two vectors that share one index, which `find` and `table` rely on. `sameContent` chains
 * `body`, `entries` and `digest`, so that a record can be judged by what is left of it after the
 * trip through the exchange format. Of the calls here only `keepConflictCopy` inserts a record.
 */
#include "planner/sync/local_side.h"

#include <cctype>

#include "host/core/utf8.h"
#include "host/table/table_space.h"
#include "planner/exchange/calendar_reader.h"
#include "planner/exchange/calendar_writer.h"
#include "planner/exchange/card_vcard.h"
#include "planner/exchange/uid_digest.h"
#include "planner/tables/identity.h"
#include "planner/tables/system_tables.h"
#include "planner/tables/task_counter.h"

namespace almanor::sync {
namespace {

constexpr std::string_view kDiary = "DIARY.DB";
constexpr std::string_view kChore = "CHORE.DB";
constexpr std::string_view kCards = "CARD.DB";
constexpr std::string_view kConflictMark = "(conflict)";
// How many numbered marks a card's alias may try before the copy is given up.
constexpr int kAliasTries = 99;

// `name` must be a field of `def`: the lookup's result is dereferenced without a test.
std::size_t fieldIndexOf(const table::TableDef& def, std::string_view name) {
  return *def.fieldIndex(name);
}

// The first `characters` characters of UTF-8 text.
std::string leading(std::string_view text, std::size_t characters) {
  std::size_t counted = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // Bytes of the form 10xxxxxx continue a character, so only the first byte of each is counted.
    // The cut falls before the first character too many: "aéb" cut to 2 stops at byte 3 and gives
    // "aé".
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    if (counted++ == characters) return std::string(text.substr(0, at));
  }
  return std::string(text);
}

// The text with the conflict mark at its end, cut so that both fit `size`
// characters; the `n`th copy of one alias is marked "(conflict n)".
std::string marked(std::string_view text, int size, int n) {
  std::string mark(kConflictMark);
  // Goes in before the closing parenthesis, so that n = 2 gives "(conflict 2)".
  if (n > 1) mark.insert(mark.size() - 1, " " + std::to_string(n));
  // The 1 is the space before the mark: a field of 40 characters and the 10 of "(conflict)" leave
  // 29 for the text. The subtraction is unsigned, so `size` must be at least one more than the
  // mark's length.
  const std::size_t room = static_cast<std::size_t>(size) - characterCount(mark) - 1;
  std::string kept = leading(text, room);
  while (!kept.empty() && kept.back() == ' ') kept.pop_back();
  // With no text left the mark stands alone, without a space before it.
  return kept.empty() ? mark : kept + " " + mark;
}

}  // namespace

bool isOccurrenceUid(std::string_view uid) {
  constexpr std::string_view kShape = "/dddd-dd-dd";
  // Something must stand before the slash: the shape is 11 characters long, so a UID of exactly 11
  // is no occurrence.
  if (uid.size() <= kShape.size()) return false;
  const std::string_view tail = uid.substr(uid.size() - kShape.size());
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(tail[i])) != 0;
    // A 'd' in the shape takes one digit, any other character only itself. The date is not checked
    // against a calendar, so "x/2024-99-99" passes too.
    if (kShape[i] == 'd' ? !digit : tail[i] != kShape[i]) return false;
  }
  return true;
}

Result<LocalSide> LocalSide::open(table::TableSpace& tables, Kind kind) {
  std::vector<std::string_view> files =
      kind == Kind::Calendar ? std::vector{kDiary, kChore} : std::vector{kCards};
  std::vector<std::shared_ptr<table::Table>> opened;
  for (const std::string_view file : files) {
    auto table = tables.open(file);
    // One table that fails to open fails the whole side, so an opened `LocalSide` has a handle for
    // every name in `files_`.
    if (!table) return table.error();
    opened.push_back(std::move(*table));
  }
  return LocalSide(kind, std::move(files), std::move(opened));
}

const std::shared_ptr<table::Table>& LocalSide::table(std::string_view file) const {
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (files_[i] == file) return tables_[i];
  }
  // A name this side does not hold gets the first table, so callers should pass a name out of
  // `files()`. There is always a first one, as `open` fills in one or two.
  return tables_.front();
}

// Asks the tables in the order of `files_`, so an appointment is found before a to-do item with
// the same UID. A record that is found but cannot be read is an error and not "nothing", which
// would look like a removed record.
Result<std::optional<LocalRecord>> LocalSide::find(std::string_view uid) const {
  for (std::size_t i = 0; i < files_.size(); ++i) {
    table::Table& t = *tables_[i];
    const std::size_t field = fieldIndexOf(t.definition(), tables::kUidField);
    const auto id = t.find(field, Value::alpha(std::string(uid)));
    if (!id) continue;
    auto record = t.read(*id);
    if (!record) return record.error();
    return std::optional<LocalRecord>(LocalRecord{files_[i], tables_[i], *id, std::move(*record)});
  }
  return std::optional<LocalRecord>();
}

std::string LocalSide::digest(std::string_view file, const table::Record& record) {
  return exchange::contentUid(record, tables::definitionOf(file));
}

Result<std::string> LocalSide::body(std::string_view file, const table::Record& record,
                                    std::string_view uid, std::chrono::sys_seconds stamp) {
  // The calendar writer takes appointments and to-do items as two lists, so the entry goes into
  // one and the other stays empty. Any file but the cards and chores is written as an appointment.
  const exchange::Entry entry{.record = record, .uid = std::string(uid)};
  if (file == kCards) return exchange::writeCards({entry});
  if (file == kChore) return exchange::writeCalendar({}, {entry}, stamp);
  return exchange::writeCalendar({entry}, {}, stamp);
}

// The side's kind decides how the body is parsed, and `range` matters to the calendar only. A
// calendar body may hold both sorts of entry: the appointments come first in the result, then the
// to-do items.
Result<std::vector<ServerEntry>> LocalSide::entries(std::string_view body,
                                                    const exchange::DateRange& range) const {
  std::vector<ServerEntry> found;
  if (kind_ == Kind::Cards) {
    auto cards = exchange::readCards(body);
    if (!cards) return cards.error();
    for (exchange::Entry& card : *cards) found.push_back({kCards, std::move(card)});
    return found;
  }
  auto calendar = exchange::readCalendar(body, range);
  if (!calendar) return calendar.error();
  for (exchange::Entry& event : calendar->appointments) found.push_back({kDiary, std::move(event)});
  for (exchange::Entry& toDo : calendar->toDos) found.push_back({kChore, std::move(toDo)});
  return found;
}

bool LocalSide::sameContent(const LocalRecord& local, const ServerEntry& server,
                            std::chrono::sys_seconds stamp,
                            const exchange::DateRange& range) const {
  if (local.file != server.file) return false;
  const std::string wanted = digest(server.file, server.entry.record);
  // The plain comparison comes first, as it spares equal records the writing and parsing below.
  if (digest(local.file, local.record) == wanted) return true;
  // The record as the exchange carries it: what the server would hold had
  // this record been sent.
  auto sent = body(local.file, local.record, "", stamp);
  if (!sent) return false;
  auto read = entries(*sent, range);
  // Exactly one entry must come back to be compared. None, several, or a failure to write or read
  // count as different content, never as an error to the caller.
  return read && read->size() == 1 && digest(local.file, read->front().entry.record) == wanted;
}

Result<std::string> LocalSide::keepConflictCopy(table::TableSpace& tables,
                                                const LocalRecord& local) const {
  table::Table& t = *local.table;
  const table::TableDef& def = t.definition();
  // The copy starts as the whole record, so fields not replaced below stay as the user left them.
  // `local` itself is not changed.
  table::Record copy = local.record;
  const std::string uid = tables::newUuid();
  copy[fieldIndexOf(def, tables::kUidField)] = Value::alpha(uid);
  // Only a table that has this field draws a number from the counter; for the others the counter
  // is not touched. A result of 0 means that no number could be drawn.
  if (const auto taskNo = def.fieldIndex(tables::TaskCounter::kNumber)) {
    const double next = tables::TaskCounter::next(tables);
    if (next == 0) return fail("The TaskNo counter in VAR.DB cannot be advanced");
    copy[*taskNo] = Value::number(next);
  }
  const bool card = local.file == kCards;
  const std::size_t field = fieldIndexOf(def, card ? "Alias" : "Name");
  // Read once from the original, so each try marks the bare text afresh: "Lunch (conflict)" is
  // followed by "Lunch (conflict 2)" and not by a text with two marks.
  const std::string text(local.record[field].text().value_or(""));
  Error refused = fail("The conflict copy cannot be stored");
  // A card's alias is its key: the copy tries "(conflict 2)" and on while
  // another card holds the mark.
  for (int n = 1; n <= (card ? kAliasTries : 1); ++n) {
    copy[field] = Value::alpha(marked(text, def.fields[field].size, n));
    auto added = t.insert(copy);
    if (added) return uid;
    // For a card any refusal leads to the next mark, whatever its cause, and the error of the last
    // try is what the caller gets. Other tables have a single try.
    refused = added.error();
  }
  return refused;
}

}  // namespace almanor::sync
