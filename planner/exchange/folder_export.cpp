/*
 * Turns one table into interchange text and writes it to disk. exportText opens the table for the
 * kind, entriesOf walks it in key order into entries held in memory, and a calendar or card writer
 * formats them. exportFile gets the complete text before it opens the target, so a table that
 * cannot be read leaves the existing file as it was.
 */
#include "planner/exchange/folder_export.h"

#include <fstream>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "host/table/table.h"
#include "planner/exchange/calendar_writer.h"
#include "planner/exchange/card_vcard.h"
#include "planner/exchange/entry.h"
#include "planner/tables/identity.h"

namespace almanor::exchange {
namespace {

std::size_t fieldIndexOf(const table::TableDef& def, std::string_view name) {
  return *def.fieldIndex(name);
}

// The records of a table as entries, each with its UID, from `from` on in
// key order until the first that is `pastEnd`.
Result<std::vector<Entry>> entriesOf(table::Table& t, std::optional<table::RecordId> from,
                                     const std::function<bool(const table::Record&)>& pastEnd) {
  const std::size_t uid = fieldIndexOf(t.definition(), tables::kUidField);
  std::vector<Entry> entries;
  for (auto id = from; id; id = t.next(*id)) {
    auto record = t.read(*id);
    if (!record) return record.error();
    if (pastEnd(*record)) break;
    // The UID is copied before the move below takes away the record it is read from.
    const std::string text(record->at(uid).text().value_or(""));
    entries.push_back({.record = std::move(*record), .uid = text});
  }
  return entries;
}

}  // namespace

Result<std::string> exportText(ExportKind kind, DateRange days, table::TableSpace& space,
                               std::chrono::sys_seconds now) {
  const std::string_view file = kind == ExportKind::Appointments ? "DIARY.DB"
                                : kind == ExportKind::ToDos      ? "CHORE.DB"
                                                                 : "CARD.DB";
  auto opened = space.open(file);
  if (!opened) return opened.error();
  table::Table& t = **opened;
  if (kind == ExportKind::Appointments) {
    const std::size_t date = fieldIndexOf(t.definition(), "Date");
    // The walk starts at the first record on or after days.first and stops at the first one later
    // than days.last, which relies on the key order being by date. For the 3rd to the 5th, a
    // record of the 6th ends it; a blank date does not.
    auto entries =
        entriesOf(t, t.seekAtOrAfter(Value::date(days.first)), [&](const table::Record& r) {
          const std::optional<Date> day = r[date].asDate();
          return day && *day > days.last;
        });
    if (!entries) return entries.error();
    return writeCalendar(*entries, {}, now);
  }
  auto entries = entriesOf(t, t.first(), [](const table::Record&) { return false; });
  if (!entries) return entries.error();
  if (kind == ExportKind::ToDos) return writeCalendar({}, *entries, now);
  return writeCards(*entries);
}

Status exportFile(ExportKind kind, DateRange days, table::TableSpace& space,
                  std::chrono::sys_seconds now, const std::filesystem::path& path) {
  auto text = exportText(kind, days, space, now);
  if (!text) return text.error();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << *text;
  // Closing flushes the buffer, so a write that fails only then still shows in the check below.
  out.close();
  if (!out) return fail("The file " + path.string() + " cannot be written");
  return {};
}

}  // namespace almanor::exchange
